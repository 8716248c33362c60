/*
 * Forwards Qt's clicked signal to OnClick, looked up at each click, so handlers can be wired
 * later.
 */
#include "platform/widgets/button.h"

TButton::TButton(QWidget* parent, const char* name)
    : QPushButton(parent)
{
    setObjectName(QLatin1StringView(name));
    setAutoDefault(false);
    setFocusPolicy(Qt::StrongFocus);
    connect(this, &QPushButton::clicked, this, [this] { raiseEvent(OnClick, this); });
}
