#pragma once

#include "platform/page/control.h"
#include "platform/page/pointer_press.h"

// A check box whose click event comes once for every change of its mark, by a tap, a click,
// Space or a screen reader, or by the program, and at no other time: the page's own check box with
// its caption as its label.
class TCheckBox : public TControl {
    Q_OBJECT

public:
    explicit TCheckBox(TControl* parent, const char* name = "");

    TNotifyEvent OnClick;

    bool isChecked() const;
    void setChecked(bool on);
    void setCaption(const QString& caption) override;
    bool focusable() const override { return true; }

protected:
    Element& focusElement() override { return box_; }
    Element& accessibleElement() override { return box_; }

private:
    Element box_;
    Element caption_;
    PointerPress press_;
};
