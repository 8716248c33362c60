#pragma once

#include <QtGlobal>
#include <qnamespace.h>

// Key codes as the dialog's key handler sees them: 16-bit virtual-key codes, whatever the
// windowing system delivers. Qt's keys are mapped to them by one table.
namespace VirtualKey {
constexpr quint16 Back = 0x08;
constexpr quint16 Tab = 0x09;
constexpr quint16 Return = 0x0D;
constexpr quint16 Shift = 0x10;
constexpr quint16 Control = 0x11;
constexpr quint16 Menu = 0x12; // Alt
constexpr quint16 Escape = 0x1B;
constexpr quint16 Space = 0x20;
constexpr quint16 Left = 0x25;
constexpr quint16 Up = 0x26;
constexpr quint16 Right = 0x27;
constexpr quint16 Down = 0x28;
constexpr quint16 Delete = 0x2E;
constexpr quint16 Numpad0 = 0x60; // to Numpad9 = 0x69
constexpr quint16 Multiply = 0x6A;
constexpr quint16 Add = 0x6B;
constexpr quint16 Subtract = 0x6D;
constexpr quint16 Decimal = 0x6E;
constexpr quint16 Divide = 0x6F;
} // namespace VirtualKey

// The virtual-key code of a Qt key; 0 for a key without one. Keys of the numeric keypad
// (KeypadModifier) get the keypad's own codes, except Enter, which is Return (13) everywhere.
quint16 virtualKeyFromQt(int qtKey, Qt::KeyboardModifiers modifiers);
