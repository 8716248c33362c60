#pragma once

#include "platform/base/events.h"

#include <QCheckBox>

// A check box whose click event comes once for every change of its mark, by mouse, keyboard
// or program, and at no other time.
class TCheckBox : public QCheckBox {
    Q_OBJECT

public:
    explicit TCheckBox(QWidget* parent, const char* name = "");

    TNotifyEvent OnClick;
};
