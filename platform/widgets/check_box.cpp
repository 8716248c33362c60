/*
 * Raises OnClick from toggled rather than clicked, so setChecked() with an unchanged value raises
 * nothing.
 */
#include "platform/widgets/check_box.h"

TCheckBox::TCheckBox(QWidget* parent, const char* name)
    : QCheckBox(parent)
{
    setObjectName(QLatin1StringView(name));
    setFocusPolicy(Qt::StrongFocus);
    connect(this, &QCheckBox::toggled, this, [this] { raiseEvent(OnClick, this); });
}
