#include "platform/base/keypad.h"

#include <QString>

#include <array>

using namespace Qt::StringLiterals;

namespace {

constexpr auto kPad = Qt::KeypadModifier;

// The standard numeric pad: five rows on a grid of four columns; the add and Enter keys are
// two rows high, the 0 key two columns wide.
// clang-format off
const auto kNumPad = std::to_array<KeypadKey>({
    {"Backspace", u"\u2190", Qt::Key_Backspace, Qt::NoModifier, u"\b", 0, 0, 1, 1},
    {"Divide", u"/", Qt::Key_Slash, kPad, u"/", 0, 1, 1, 1},
    {"Multiply", u"*", Qt::Key_Asterisk, kPad, u"*", 0, 2, 1, 1},
    {"Subtract", u"-", Qt::Key_Minus, kPad, u"-", 0, 3, 1, 1},
    {"7", u"7", Qt::Key_7, kPad, u"7", 1, 0, 1, 1},
    {"8", u"8", Qt::Key_8, kPad, u"8", 1, 1, 1, 1},
    {"9", u"9", Qt::Key_9, kPad, u"9", 1, 2, 1, 1},
    {"Add", u"+", Qt::Key_Plus, kPad, u"+", 1, 3, 2, 1},
    {"4", u"4", Qt::Key_4, kPad, u"4", 2, 0, 1, 1},
    {"5", u"5", Qt::Key_5, kPad, u"5", 2, 1, 1, 1},
    {"6", u"6", Qt::Key_6, kPad, u"6", 2, 2, 1, 1},
    {"1", u"1", Qt::Key_1, kPad, u"1", 3, 0, 1, 1},
    {"2", u"2", Qt::Key_2, kPad, u"2", 3, 1, 1, 1},
    {"3", u"3", Qt::Key_3, kPad, u"3", 3, 2, 1, 1},
    {"Enter", u"\u21B5", Qt::Key_Enter, kPad, u"\r", 3, 3, 2, 1},
    {"0", u"0", Qt::Key_0, kPad, u"0", 4, 0, 1, 2},
    {"Decimal", u".", Qt::Key_Period, kPad, u".", 4, 2, 1, 1},
});
// clang-format on

} // namespace

std::span<const KeypadKey> keypadLayout(QStringView name)
{
    if (name == u"NumPad"_s)
        return kNumPad;
    return {};
}
