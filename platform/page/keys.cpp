/*
 * Turns a browser keyboard event into the key code, modifiers and text that a control takes, and
 * decides which strokes an edit claims. keyStroke gathers the modifiers, looks up the key's place
 * with qtKeyAt, falls back on the key's value where that gives 0, then derives the virtual-key
 * code and the text. editKey judges the finished stroke alone. No state is kept between keys.
 */
#include "platform/page/keys.h"

#include "platform/page/element.h"
#include "platform/runtime/virtual_keys.h"

#include <array>
#include <string_view>

using emscripten::val;

namespace {

struct CodeKey {
    std::string_view code;
    int qtKey;
};

// The keys whose place names no digit or letter.
// clang-format off
constexpr auto kCodes = std::to_array<CodeKey>({
    {"Backspace", Qt::Key_Backspace}, {"Tab", Qt::Key_Tab}, {"Enter", Qt::Key_Return},
    {"NumpadEnter", Qt::Key_Enter}, {"ShiftLeft", Qt::Key_Shift}, {"ShiftRight", Qt::Key_Shift},
    {"ControlLeft", Qt::Key_Control}, {"ControlRight", Qt::Key_Control}, {"AltLeft", Qt::Key_Alt},
    {"AltRight", Qt::Key_Alt}, {"Escape", Qt::Key_Escape}, {"Space", Qt::Key_Space},
    {"ArrowLeft", Qt::Key_Left}, {"ArrowUp", Qt::Key_Up}, {"ArrowRight", Qt::Key_Right},
    {"ArrowDown", Qt::Key_Down}, {"Delete", Qt::Key_Delete}, {"Home", Qt::Key_Home},
    {"End", Qt::Key_End}, {"PageUp", Qt::Key_PageUp}, {"PageDown", Qt::Key_PageDown},
    {"Insert", Qt::Key_Insert}, {"NumpadMultiply", Qt::Key_Asterisk}, {"NumpadAdd", Qt::Key_Plus},
    {"NumpadSubtract", Qt::Key_Minus}, {"NumpadDecimal", Qt::Key_Period},
    {"NumpadDivide", Qt::Key_Slash}, {"Minus", Qt::Key_Minus}, {"Period", Qt::Key_Period},
    {"Comma", Qt::Key_Comma}, {"Slash", Qt::Key_Slash},
});
// clang-format on

// Qt's key at that place of the keyboard; 0 for one it does not name.
int qtKeyAt(std::string_view code)
{
    if (code.size() == 6 && code.substr(0, 5) == "Digit" && code[5] >= '0' && code[5] <= '9')
        return Qt::Key_0 + (code[5] - '0');
    // Numpad7 gives the same Qt key as Digit7; the keypad modifier that keyStroke sets tells them
    // apart. Longer names such as NumpadEnter fail the length test and are left to the table.
    if (code.size() == 7 && code.substr(0, 6) == "Numpad" && code[6] >= '0' && code[6] <= '9')
        return Qt::Key_0 + (code[6] - '0');
    if (code.size() == 4 && code.substr(0, 3) == "Key" && code[3] >= 'A' && code[3] <= 'Z')
        return Qt::Key_A + (code[3] - 'A');
    if (code.size() >= 2 && code[0] == 'F' && code[1] >= '1' && code[1] <= '9') {
        const int n = std::stoi(std::string(code.substr(1)));
        // F12 gives Qt::Key_F1 + 11; F25 is out of range and ends as 0 after the table.
        if (n >= 1 && n <= 24)
            return Qt::Key_F1 + n - 1;
    }
    for (const CodeKey& k : kCodes) {
        if (k.code == code)
            return k.qtKey;
    }
    return 0;
}

} // namespace

bool editKey(const KeyStroke& stroke)
{
    // Ctrl matters for A alone: Ctrl+Left is claimed just as Left is, while Ctrl+C has no text and
    // matches no code here.
    return !stroke.text.isEmpty() || stroke.virtualKey == VirtualKey::Return
           || stroke.virtualKey == VirtualKey::Back || stroke.virtualKey == VirtualKey::Delete
           || (stroke.virtualKey >= 0x21
               && stroke.virtualKey <= VirtualKey::Down) // page keys, Home, End, arrows
           || (stroke.virtualKey == 'A' && (stroke.shift & Qt::ControlModifier));
}

KeyStroke keyStroke(const val& event)
{
    const std::string code = event["code"].isString() ? event["code"].as<std::string>() : std::string();
    const QString key = page::toQString(event["key"]);
    KeyStroke stroke;
    if (event["shiftKey"].as<bool>())
        stroke.shift |= Qt::ShiftModifier;
    if (event["ctrlKey"].as<bool>())
        stroke.shift |= Qt::ControlModifier;
    if (event["altKey"].as<bool>())
        stroke.shift |= Qt::AltModifier;
    if (event["metaKey"].as<bool>())
        stroke.shift |= Qt::MetaModifier;
    // Must be set before virtualKeyFromQt runs, which takes the modifiers along with the key.
    if (code.rfind("Numpad", 0) == 0)
        stroke.shift |= Qt::KeypadModifier;
    int qtKey = qtKeyAt(code);
    if (qtKey == 0 && key == QStringLiteral("Enter"))
        qtKey = Qt::Key_Return; // a keyboard that names no place
    if (qtKey == 0 && key == QStringLiteral("Backspace"))
        qtKey = Qt::Key_Backspace;
    stroke.tab = qtKey == Qt::Key_Tab || key == QStringLiteral("Tab");
    stroke.virtualKey = virtualKeyFromQt(qtKey, stroke.shift);

    const bool shortcut = stroke.shift & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    // One character can be two UTF-16 units, a surrogate pair. The name F1 is two units as well,
    // but does not start with a high surrogate, so it gives no text.
    if (key.size() == 1 || (key.size() == 2 && key.at(0).isHighSurrogate())) {
        // Shift is no shortcut modifier, so a capital keeps its text while Ctrl+C gets none.
        if (!shortcut && key.at(0).unicode() >= 0x20)
            stroke.text = key;
    } else if ((key == QStringLiteral("Process") || key == QStringLiteral("Unidentified")) && !shortcut
               && qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) {
        // Unidentified at Digit7 gives the text 7; with an empty code qtKey is 0 and the text
        // stays empty.
        stroke.text = QString(QChar(u'0' + (qtKey - Qt::Key_0)));
    }
    return stroke;
}
