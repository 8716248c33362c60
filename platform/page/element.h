#pragma once

#include <QString>

#include <emscripten/val.h>

#include <functional>
#include <vector>

// An element of the page, made and driven from C++: what the page room builds its forms and
// controls of. It owns its event listeners, which go with it; the element itself leaves the page
// when its owner removes it (remove()).
class Element {
public:
    using Listener = std::function<void(const emscripten::val& event)>;

    // A new element of the page with that tag and class, not yet in the page.
    Element(const char* tag, const char* className);
    // An element the page already has.
    explicit Element(emscripten::val node);
    ~Element();
    Element(const Element&) = delete;
    Element& operator=(const Element&) = delete;

    emscripten::val node() const { return node_; }

    void setText(const QString& text);
    void setAttribute(const char* name, const QString& value);
    void removeAttribute(const char* name);
    void setStyle(const char* property, const QString& value);
    void setClass(const char* name, bool on);
    void setHidden(bool hidden);
    // Appends `child`'s element to this one's children.
    void append(const Element& child);
    // Takes the element out of the page.
    void remove();
    void focus();
    bool hasFocus() const;
    // The element is `node` or holds it.
    bool contains(const emscripten::val& node) const;

    // Calls `listener` for each event of that type that reaches the element; in the capture phase
    // where `capture`. Runs until the element goes.
    void listen(const char* type, Listener listener, bool capture = false);

private:
    emscripten::val node_;
    std::vector<int> listeners_;
};

// The page's own objects.
namespace page {
emscripten::val document();
emscripten::val window();
// A JavaScript string of the text.
emscripten::val string(const QString& text);
QString toQString(const emscripten::val& string);
// The page's size in its own (CSS) pixels: the browser's window less its bars, after its zoom.
int width();
int height();
// The number as CSS pixels, "12.5px".
QString px(double pixels);
// An id no other element of the page has.
QString uniqueId();
} // namespace page
