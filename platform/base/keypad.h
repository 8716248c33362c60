#pragma once

#include <QStringView>
#include <qnamespace.h>

#include <span>

// One key of an on-screen keypad: its name, its own caption, what it types, and its cell in the
// keypad's grid. Its virtual-key code follows from the Qt key and the modifiers, by the one table
// (virtualKeyFromQt).
struct KeypadKey {
    const char* name;
    const char16_t* caption;
    int qtKey;
    Qt::KeyboardModifiers modifiers;
    const char16_t* text; // the character it types; empty for keys that type none
    int row, column, rowSpan, columnSpan;
};

// The keys of the keyboard layout of that name: "NumPad" is the standard numeric pad. Empty for a
// name it does not know.
std::span<const KeypadKey> keypadLayout(QStringView name);
