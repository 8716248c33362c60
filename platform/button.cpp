/*
 * Turns Qt's clicked signal into OnClick, with the button as sender.
 */
#include "platform/button.h"

TButton::TButton(QWidget* parent)
    : QPushButton(parent)
{
    setAutoDefault(false);
    setFocusPolicy(Qt::StrongFocus);
    connect(this, &QPushButton::clicked, this, [this] { raiseEvent(OnClick, this); });
}
