/*
 * Translates a Qt key into a 16-bit virtual-key code. Digits, letters and F1 to F24 are computed
 * from their offset in a contiguous Qt range; other keys are looked up in a table. The keypad
 * modifier changes the result just for digits and for table rows with a keypad code.
 */
#include "platform/runtime/virtual_keys.h"

#include <array>

namespace {

struct KeyMapping {
    int qtKey;
    quint16 plain;  // the code from the main keyboard
    quint16 keypad; // the code from the numeric keypad; 0: same as plain
};

// clang-format off
constexpr auto kKeyTable = std::to_array<KeyMapping>({
    {Qt::Key_Backspace, VirtualKey::Back, 0},
    {Qt::Key_Tab, VirtualKey::Tab, 0},
    {Qt::Key_Backtab, VirtualKey::Tab, 0},
    {Qt::Key_Return, VirtualKey::Return, 0},
    {Qt::Key_Enter, VirtualKey::Return, 0},
    {Qt::Key_Shift, VirtualKey::Shift, 0},
    {Qt::Key_Control, VirtualKey::Control, 0},
    {Qt::Key_Alt, VirtualKey::Menu, 0},
    {Qt::Key_Escape, VirtualKey::Escape, 0},
    {Qt::Key_Space, VirtualKey::Space, 0},
    {Qt::Key_Left, VirtualKey::Left, 0},
    {Qt::Key_Up, VirtualKey::Up, 0},
    {Qt::Key_Right, VirtualKey::Right, 0},
    {Qt::Key_Down, VirtualKey::Down, 0},
    {Qt::Key_Delete, VirtualKey::Delete, 0},
    {Qt::Key_Home, 0x24, 0},
    {Qt::Key_End, 0x23, 0},
    {Qt::Key_PageUp, 0x21, 0},
    {Qt::Key_PageDown, 0x22, 0},
    {Qt::Key_Insert, 0x2D, 0},
    {Qt::Key_Asterisk, 0x38, VirtualKey::Multiply}, // main keyboard: Shift+8 on a US layout
    {Qt::Key_Plus, 0xBB, VirtualKey::Add},
    {Qt::Key_Minus, 0xBD, VirtualKey::Subtract},
    {Qt::Key_Period, 0xBE, VirtualKey::Decimal},
    {Qt::Key_Comma, 0xBC, VirtualKey::Decimal},
    {Qt::Key_Slash, 0xBF, VirtualKey::Divide},
});
// clang-format on

} // namespace

quint16 virtualKeyFromQt(int qtKey, Qt::KeyboardModifiers modifiers)
{
    const bool keypad = modifiers.testFlag(Qt::KeypadModifier);
    if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) {
        // For the 7 key, digit is 7: 0x67 from the keypad, 0x37 from the main keyboard.
        const auto digit = static_cast<quint16>(qtKey - Qt::Key_0);
        return keypad ? static_cast<quint16>(VirtualKey::Numpad0 + digit)
                      : static_cast<quint16>(0x30 + digit);
    }
    // Qt has one key value per letter whatever its case, so Shift makes no difference: C gives
    // 0x43.
    if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z)
        return static_cast<quint16>(0x41 + (qtKey - Qt::Key_A));
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F24)
        return static_cast<quint16>(0x70 + (qtKey - Qt::Key_F1));
    for (const KeyMapping& m : kKeyTable) {
        // A zero keypad code falls back to plain: Home gives 0x24 from either place, while Plus
        // gives 0x6B from the keypad and 0xBB otherwise.
        if (m.qtKey == qtKey)
            return keypad && m.keypad ? m.keypad : m.plain;
    }
    return 0;
}
