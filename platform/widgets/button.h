#pragma once

#include "platform/base/events.h"

#include <QPushButton>

// A push button with a caption and a click event.
class TButton : public QPushButton {
    Q_OBJECT

public:
    explicit TButton(QWidget* parent, const char* name = "");

    TNotifyEvent OnClick;
};
