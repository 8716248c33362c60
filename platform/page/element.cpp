/*
 * Wraps page elements for C++ and carries their events back into it. listen() files the C++
 * callback in one shared map under a fresh number and attaches a JavaScript function that knows
 * only that number; when an event comes, the function calls dispatch(), which looks the callback
 * up. The destructor undoes both halves for the numbers its element holds. The page namespace
 * below converts strings and sizes between the two sides.
 */
#include "platform/page/element.h"

#include <emscripten.h>
#include <emscripten/bind.h>

#include <unordered_map>

using emscripten::val;

namespace {

// The listeners of every element, by the number the page calls them by.
std::unordered_map<int, Element::Listener>& listeners()
{
    static std::unordered_map<int, Element::Listener> all;
    return all;
}

// Shared by all elements and only counted up, so a number left over from an ended listener finds
// nothing in the map rather than another's callback.
int nextListener = 1;

void dispatch(int id, val event)
{
    const auto found = listeners().find(id);
    if (found == listeners().end())
        return;
    // A copy: the listener may end its element, and so itself.
    const Element::Listener listener = found->second;
    listener(event);
}

// The page's side: each listener calls back into the program by its number; the functions are
// kept on the element to be taken off again. (Written as C++ tokens: no arrow functions.)
EM_JS(void, zelvorin_listen, (emscripten::EM_VAL node, const char* type, int id, int capture), {
    var element = Emval.toValue(node);
    var listener = function(event)
    {
        Module.zelvorinDispatch(id, event);
    };
    element.zelvorinListeners = element.zelvorinListeners || {};
    element.zelvorinListeners[id] = [ UTF8ToString(type), listener, capture != 0 ];
    element.addEventListener(UTF8ToString(type), listener, capture != 0);
});

EM_JS(void, zelvorin_unlisten, (emscripten::EM_VAL node, int id), {
    var element = Emval.toValue(node);
    var entry = element.zelvorinListeners && element.zelvorinListeners[id];
    if (entry) {
        element.removeEventListener(entry[0], entry[1], entry[2]);
        delete element.zelvorinListeners[id];
    }
});

} // namespace

EMSCRIPTEN_BINDINGS(zelvorin_elements)
{
    // The name must match the one the JavaScript listener calls on Module.
    emscripten::function("zelvorinDispatch", &dispatch);
}

Element::Element(const char* tag, const char* className)
    : node_(page::document().call<val>("createElement", val(tag)))
{
    if (className)
        node_.set("className", val(className));
}

Element::Element(val node)
    : node_(std::move(node))
{}

Element::~Element()
{
    // The page may keep the node after this object has gone, so its functions are taken off here;
    // otherwise callbacks that captured a dead owner could still run.
    for (const int id : listeners_) {
        zelvorin_unlisten(node_.as_handle(), id);
        listeners().erase(id);
    }
}

void Element::setText(const QString& text)
{
    // Sets plain text, so markup characters show as they are; any child elements are replaced.
    node_.set("textContent", page::string(text));
}

void Element::setAttribute(const char* name, const QString& value)
{
    node_.call<void>("setAttribute", val(name), page::string(value));
}

void Element::removeAttribute(const char* name)
{
    node_.call<void>("removeAttribute", val(name));
}

void Element::setStyle(const char* property, const QString& value)
{
    node_["style"].call<void>("setProperty", val(property), page::string(value));
}

void Element::setClass(const char* name, bool on)
{
    // The second argument makes toggle set the state rather than flip it, so repeated calls with
    // the same value change nothing.
    node_["classList"].call<void>("toggle", val(name), val(on));
}

void Element::setHidden(bool hidden)
{
    node_.set("hidden", val(hidden));
}

void Element::append(const Element& child)
{
    // A child that already has a parent is moved, not copied; appending siblings again in another
    // order therefore reorders them.
    node_.call<void>("appendChild", child.node_);
}

void Element::remove()
{
    node_.call<void>("remove");
}

void Element::focus()
{
    val options = val::object();
    // Keeps the browser from scrolling the page to bring the element into view.
    options.set("preventScroll", true);
    node_.call<void>("focus", options);
}

bool Element::hasFocus() const
{
    return page::document()["activeElement"].strictlyEquals(node_);
}

bool Element::contains(const val& node) const
{
    return !node.isNull() && !node.isUndefined() && node_.call<bool>("contains", node);
}

void Element::listen(const char* type, Listener listener, bool capture)
{
    const int id = nextListener++;
    // The callback is filed before the page can call its number, and the number is kept for the
    // destructor.
    listeners().emplace(id, std::move(listener));
    listeners_.push_back(id);
    zelvorin_listen(node_.as_handle(), type, id, capture ? 1 : 0);
}

namespace page {

val document()
{
    return val::global("document");
}

val window()
{
    return val::global("window");
}

val string(const QString& text)
{
    // Goes by way of UTF-8, which embind turns into a JavaScript string.
    return val(text.toStdString());
}

QString toQString(const val& string)
{
    // A value that is no string, such as null or undefined, gives an empty text instead of a
    // failed conversion.
    return string.isString() ? QString::fromStdString(string.as<std::string>()) : QString();
}

int width()
{
    return document()["documentElement"]["clientWidth"].as<int>();
}

int height()
{
    return document()["documentElement"]["clientHeight"].as<int>();
}

QString px(double pixels)
{
    // Fixed notation with three decimals and a point in every locale, as CSS needs: 12.5 gives
    // "12.500px".
    return QString::number(pixels, 'f', 3) + QStringLiteral("px");
}

QString uniqueId()
{
    static int last = 0;
    return QStringLiteral("zelvorin-") + QString::number(++last);
}

} // namespace page
