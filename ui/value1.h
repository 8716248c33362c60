#pragma once

#include <QtGlobal>

// The only link between the main window and the number entry dialog: the setting that asks
// writes InputMode, the dialog writes InputValue when it accepts a number.

// Which question the dialog asks when shown: 0 not asked yet, InputModeCount, InputModeSeconds.
extern qint32 InputMode;
// The number the dialog accepted last, always 1 or more; 0 until the first is accepted.
extern qint32 InputValue;

constexpr qint32 InputModeCount = 1;
constexpr qint32 InputModeSeconds = 3;
