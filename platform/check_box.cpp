/*
 * Raises OnClick whenever the checked state changes, through setChecked() as well.
 */
#include "platform/check_box.h"

TCheckBox::TCheckBox(QWidget* parent)
    : QCheckBox(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    connect(this, &QCheckBox::toggled, this, [this] { raiseEvent(OnClick, this); });
}
