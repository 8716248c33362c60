#include "platform/page/check_box.h"

using emscripten::val;

TCheckBox::TCheckBox(TControl* parent, const char* name)
    : TControl(parent, name, "label", "check-box")
    , box_("input", nullptr)
    , caption_("span", "caption")
    , press_(
          element(), [this] { takeFocus(FocusReason::Pointer); }, [this] { setChecked(!isChecked()); })
{
    box_.setAttribute("type", QStringLiteral("checkbox"));
    element().append(box_);
    element().append(caption_);
    followFocus(box_);
    // The browser's click after a press: the press has changed the mark already.
    element().listen(
        "click",
        [this](const val& event) {
            if (press_.fromPress(event))
                event.call<void>("preventDefault");
        },
        true);
    // The keyboard's Space and a screen reader change the mark themselves.
    box_.listen("change", [this](const val&) { raiseEvent(OnClick, this); });
}

bool TCheckBox::isChecked() const
{
    return box_.node()["checked"].as<bool>();
}

void TCheckBox::setChecked(bool on)
{
    if (on == isChecked())
        return;
    box_.node().set("checked", on);
    raiseEvent(OnClick, this);
}

void TCheckBox::setCaption(const QString& caption)
{
    caption_.setText(caption);
}
