#include "platform/page/pointer_press.h"

#include "platform/page/element.h"

#include <emscripten.h>

#include <algorithm>
#include <vector>

using emscripten::val;

namespace {

struct Press {
    int pointer;
    bool joined;
};

std::vector<Press>& presses()
{
    static std::vector<Press> all;
    return all;
}

// A click that comes this soon after a press ended on its control is the browser's own after it.
constexpr double kClickAfterPressMs = 1000;

} // namespace

namespace pointerPresses {

void followPage(Element& root)
{
    root.listen(
        "pointerdown",
        [](const val& event) {
            const int pointer = event["pointerId"].as<int>();
            for (Press& p : presses()) {
                if (p.pointer != pointer)
                    p.joined = true;
            }
        },
        true);
}

void begin(int pointerId)
{
    end(pointerId);
    presses().push_back({pointerId, false});
}

bool end(int pointerId)
{
    auto& all = presses();
    const auto found =
        std::find_if(all.begin(), all.end(), [&](const Press& p) { return p.pointer == pointerId; });
    if (found == all.end())
        return false;
    const bool tap = !found->joined;
    all.erase(found);
    return tap;
}

} // namespace pointerPresses

bool pointerOver(const Element& element, const val& event)
{
    const val hit = page::document().call<val>("elementFromPoint", event["clientX"], event["clientY"]);
    return element.contains(hit);
}

bool pressingButton(const val& event)
{
    return event["button"].as<int>() == 0;
}

PointerPress::PointerPress(Element& element, std::function<void()> started, std::function<void()> activated)
    : element_(element)
    , started_(std::move(started))
    , activated_(std::move(activated))
{
    element_.listen("pointerdown", [this](const val& event) {
        if (!pressingButton(event))
            return;
        // No mouse events follow, so the browser neither moves the focus nor selects text: the
        // control does what a press does itself.
        event.call<void>("preventDefault");
        pointer_ = event["pointerId"].as<int>();
        element_.node().call<void>("setPointerCapture", pointer_);
        pointerPresses::begin(pointer_);
        element_.setClass("down", true);
        if (started_)
            started_();
    });
    element_.listen("pointerup", [this](const val& event) {
        if (event["pointerId"].as<int>() != pointer_)
            return;
        pointer_ = -1;
        element_.setClass("down", false);
        lastPressEnd_ = emscripten_get_now();
        const bool tap = pointerPresses::end(event["pointerId"].as<int>());
        if (tap && pointerOver(element_, event) && activated_)
            activated_();
    });
    // The press ends without a tap where the browser takes the pointer for itself, or the control
    // loses it (its window closed under the finger).
    for (const char* type : {"pointercancel", "lostpointercapture"}) {
        element_.listen(type, [this](const val& event) {
            if (event["pointerId"].as<int>() != pointer_)
                return;
            pointer_ = -1;
            element_.setClass("down", false);
            pointerPresses::end(event["pointerId"].as<int>());
        });
    }
}

bool PointerPress::fromPress(const val& click) const
{
    return click["detail"].as<int>() > 0 && emscripten_get_now() - lastPressEnd_ < kClickAfterPressMs;
}
