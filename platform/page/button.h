#pragma once

#include "platform/page/control.h"
#include "platform/page/pointer_press.h"

// A push button with a caption and a click event: the page's own button, pressed by a tap, a
// click, Space or Enter, or a screen reader.
class TButton : public TControl {
    Q_OBJECT

public:
    explicit TButton(TControl* parent, const char* name = "");

    TNotifyEvent OnClick;

    QString caption() const { return caption_; }
    void setCaption(const QString& caption) override;
    bool focusable() const override { return true; }
    // Presses the button as a click does.
    void click();

private:
    QString caption_;
    PointerPress press_;
};
