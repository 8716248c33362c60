/*
 * Shows a keypad as a grid of buttons and sends each typed key to the form's active control.
 * Pointer events are handled on the keypad as a whole: presses_ holds one entry for each pointer
 * that is down, with the index of the key under it, and a release may end in typeKey. Clicks that
 * no pointer brought reach typeKey directly. The same index serves keys_, buttons_ and the
 * data-key attribute, so the two lists must stay in step, which rebuild sees to.
 */
#include "platform/page/touch_keyboard.h"

#include "platform/page/form.h"
#include "platform/page/pointer_press.h"
#include "platform/runtime/virtual_keys.h"

#include <emscripten.h>

#include <algorithm>

using emscripten::val;

namespace {

// A click that comes this soon after a press ended is the browser's own after it.
constexpr double kClickAfterPressMs = 1000;

} // namespace

TTouchKeyboard::TTouchKeyboard(TControl* parent, const char* name)
    : TControl(parent, name, "div", "keypad")
{
    element().setAttribute("role", QStringLiteral("group"));
    element().listen("pointerdown", [this](const val& event) {
        if (!pressingButton(event))
            return;
        // The keys never take the focus, and no mouse events follow.
        event.call<void>("preventDefault");
        const int pointer = event["pointerId"].as<int>();
        // With the pointer captured, its moves and its release arrive here even when it has left
        // the keypad.
        element().node().call<void>("setPointerCapture", pointer);
        pointerPresses::begin(pointer);
        // Keeps one entry for each pointer, even if the end of its last press never arrived.
        std::erase_if(presses_, [&](const Press& p) { return p.pointer == pointer; });
        // A press between the keys is kept too, with key -1, so the finger can still slide onto a
        // key.
        presses_.push_back({pointer, keyAt(event)});
        show(presses_.back(), true);
    });
    element().listen("pointermove", [this](const val& event) {
        const int pointer = event["pointerId"].as<int>();
        for (Press& press : presses_) {
            // A mouse moving with no button down has no entry, so it changes nothing.
            if (press.pointer != pointer)
                continue;
            const int now = keyAt(event);
            if (now != press.key) {
                show(press, false);
                press.key = now;
                show(press, true);
            }
        }
    });
    const auto ended = [this](const val& event, bool cancelled) {
        const int pointer = event["pointerId"].as<int>();
        const auto found = std::find_if(presses_.begin(), presses_.end(),
                                        [&](const Press& p) { return p.pointer == pointer; });
        // The first event to end a press removes its entry, so the lostpointercapture that follows
        // a pointerup stops here.
        if (found == presses_.end())
            return;
        const Press press = *found;
        presses_.erase(found);
        show(press, false);
        lastPressEnd_ = emscripten_get_now();
        // Called before the tests below, so that a cancelled press leaves the shared list of
        // presses as well.
        const bool tap = pointerPresses::end(pointer);
        // The key under the finger at the end counts: a press that starts on key 3 and slides to
        // key 4 types 4. If the release is over another key than the last move showed, nothing is
        // typed.
        if (!cancelled && tap && press.key >= 0 && keyAt(event) == press.key)
            typeKey(press.key);
    };
    element().listen("pointerup", [ended](const val& event) { ended(event, false); });
    element().listen("pointercancel", [ended](const val& event) { ended(event, true); });
    // The window closed under the finger, or the browser took the pointer for itself.
    element().listen("lostpointercapture", [ended](const val& event) { ended(event, true); });
}

TTouchKeyboard::~TTouchKeyboard() = default;

void TTouchKeyboard::setKeyboardLayout(const QString& layoutName)
{
    const std::span<const Key> layout = keypadLayout(layoutName);
    keys_.assign(layout.begin(), layout.end());
    rebuild();
}

// Only notes the height, whatever its sign; formShown applies it to the keys.
void TTouchKeyboard::setFontStyle(const FontStyle& style)
{
    TControl::setFontStyle(style);
    fontHeight_ = style.height < 0 ? -style.height : style.height;
}

// Shrinks each caption until it fits its key, starting again from the full height at every call:
// from 16, a caption that fits at 13 takes three steps. It stops at 8 even if the caption is still
// too wide. The keypad must be displayed by then, since a hidden node reports both widths as 0 and
// would not shrink.
void TTouchKeyboard::formShown()
{
    // Measured in designed pixels, which the form's scale leaves as they are.
    for (const auto& button : buttons_) {
        int size = fontHeight_;
        button->setStyle("font-size", page::px(size));
        const val node = button->node();
        while (size > 8 && node["scrollWidth"].as<int>() > node["clientWidth"].as<int>())
            button->setStyle("font-size", page::px(--size));
    }
}

// The caption is kept by key name, so it also holds for layouts set later, and a name the present
// layout lacks does no harm. The new text keeps the old font size until formShown runs again.
void TTouchKeyboard::setCaptionOverride(const QString& keyName, const QString& caption)
{
    captionOverrides_.insert(keyName, caption);
    for (std::size_t i = 0; i < keys_.size(); ++i) {
        if (QLatin1StringView(keys_[i].name) == keyName)
            buttons_[i]->setText(caption);
    }
}

void TTouchKeyboard::rebuild()
{
    buttons_.clear();
    // The entries hold indexes into the old keys; a finger still down types nothing when it is
    // lifted.
    presses_.clear();
    for (std::size_t i = 0; i < keys_.size(); ++i) {
        const Key& k = keys_[i];
        const QString keyName = QLatin1StringView(k.name);
        auto button = std::make_unique<Element>("button", "key");
        button->setAttribute("type", QStringLiteral("button"));
        // Keeps the keys out of the browser's tab order.
        button->setAttribute("tabindex", QStringLiteral("-1"));
        button->setAttribute("data-key", QString::number(i));
        button->setText(captionOverrides_.value(keyName, QString::fromUtf16(k.caption)));
        // Grid lines count from 1: row 0, column 2, one row high and two columns wide gives 1 / 3
        // / span 1 / span 2.
        button->setStyle("grid-area", QStringLiteral("%1 / %2 / span %3 / span %4")
                                          .arg(k.row + 1)
                                          .arg(k.column + 1)
                                          .arg(k.rowSpan)
                                          .arg(k.columnSpan));
        // A screen reader's press, which brings a click and no pointer; a pointer's press has typed
        // already.
        const int index = static_cast<int>(i);
        button->listen("click", [this, index](const val& event) {
            // A click with detail 0 types at any time; one with detail 1 that comes 20 ms after a
            // press ended is dropped.
            if (event["detail"].as<int>() > 0 && emscripten_get_now() - lastPressEnd_ < kClickAfterPressMs)
                return;
            typeKey(index);
        });
        element().append(*button);
        buttons_.push_back(std::move(button));
    }
}

// Gives the index of the key under the pointer, or -1 between the keys and outside the keypad. It
// asks the page by position because a captured pointer's events name the keypad as their target,
// whichever key lies beneath.
int TTouchKeyboard::keyAt(const val& event)
{
    const val hit = page::document().call<val>("elementFromPoint", event["clientX"], event["clientY"]);
    if (!element().contains(hit))
        return -1;
    const val key = hit.call<val>("closest", val(".key"));
    if (key.isNull())
        return -1;
    return page::toQString(key.call<val>("getAttribute", val("data-key"))).toInt();
}

void TTouchKeyboard::show(const Press& press, bool down)
{
    if (press.key >= 0)
        buttons_[static_cast<std::size_t>(press.key)]->setClass("down", down);
}

void TTouchKeyboard::typeKey(int index)
{
    TForm* f = form();
    TControl* target = f ? f->activeControl() : nullptr;
    // With no control to type into, or with the form hidden, the key is dropped.
    if (!target || !f->isVisible())
        return;
    // A copy, so that it does not depend on keys_ staying unchanged while keyPressed runs.
    const Key k = keys_[static_cast<std::size_t>(index)];
    // The key's virtual-key code goes along, as Windows gives it with a hardware key.
    target->keyPressed(virtualKeyFromQt(k.qtKey, k.modifiers), k.modifiers, QString::fromUtf16(k.text));
}
