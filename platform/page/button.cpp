/*
 * Raises OnClick from two sources: pointer presses, through press_, and the browser's click
 * events.
 */
#include "platform/page/button.h"

using emscripten::val;

TButton::TButton(TControl* parent, const char* name)
    : TControl(parent, name, "button", "button")
    , press_(
          element(), [this] { takeFocus(FocusReason::Pointer); }, [this] { click(); })
{
    element().setAttribute("type", QStringLiteral("button"));
    followFocus(element());
    element().listen("click", [this](const val& event) {
        // A click that belongs to a press is skipped, since press_ calls click() itself; otherwise
        // OnClick would come twice.
        if (!press_.fromPress(event))
            click();
    });
}

void TButton::setCaption(const QString& caption)
{
    caption_ = caption;
    TControl::setCaption(caption);
}

void TButton::click()
{
    raiseEvent(OnClick, this);
}
