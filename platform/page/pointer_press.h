#pragma once

#include <emscripten/val.h>

#include <functional>

class Element;

// How a control of the page answers pointers, the same for a finger, a pen and a mouse: a press
// that starts on the control and ends on it activates it once, on pointer events alone. Each
// pointer presses on its own, so a finger resting on the page (a thumb holding a tablet) blocks no
// other finger's tap; and a press that another pointer joined while it lasted is no tap, so the
// resting finger triggers nothing when it is lifted. (A browser gives no click for a tap made while
// another finger is down.) The click that a browser sends after a press is not a second
// activation; a click with no press before it (the keyboard, a screen reader) is the control's
// own to answer.
class PointerPress {
public:
    // `started` runs when a press starts on the element, `activated` when one ends on it.
    PointerPress(Element& element, std::function<void()> started, std::function<void()> activated);

    // Whether `click` is one that a press on the element brought, which the press has answered.
    bool fromPress(const emscripten::val& click) const;

private:
    Element& element_;
    std::function<void()> started_;
    std::function<void()> activated_;
    int pointer_ = -1;
    double lastPressEnd_ = -1e9;
};

namespace pointerPresses {
// Follows every pointer that goes down on the program's part of the page: each joins the presses
// under way. Installed once, on that element.
void followPage(Element& root);
// A press by `pointerId` starts; one that ends is a tap unless another pointer went down meanwhile.
void begin(int pointerId);
bool end(int pointerId);
} // namespace pointerPresses

// Whether the event's pointer is over `element` now.
bool pointerOver(const Element& element, const emscripten::val& event);
// Whether the pointer event comes from the button that presses: a mouse's first, any finger, a pen
// touching.
bool pressingButton(const emscripten::val& event);
