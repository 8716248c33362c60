// Prints where the real-window tests click each control of the main window, in the window's
// client coordinates, one "NAME X Y" a line: a check box over its indicator at its left, any
// other control at its centre. The points come from the window built from its layout, as
// designed, so the scripts follow a control that moves. `layout_points keypad` prints the
// centres of the number dialog's keypad keys in the dialog's client coordinates instead
// ("TouchKeyboard1_7 X Y"), from the dialog shown on the offscreen platform.

#include "platform/widgets/application.h"
#include "platform/widgets/touch_keyboard.h"
#include "ui/main_window.h"
#include "ui/main_window_layout.h"
#include "ui/number_dialog.h"

#include <QPushButton>

#include <cstdio>
#include <string_view>

int printKeypad(const char* programName)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    TApplication application(programName);
    Application->CreateForm(Form2);
    Form2->Show();
    const TTouchKeyboard& keypad = Form2->TouchKeyboard1;
    for (int i = 0; i < keypad.keyCount(); ++i) {
        const QPushButton* key = keypad.keyButton(i);
        const QPoint centre = key->mapTo(Form2, key->rect().center());
        std::printf("%s %d %d\n", qPrintable(key->objectName()), centre.x(), centre.y());
    }
    return 0;
}

int printMainWindow(const char* programName)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    TApplication application(programName);
    Application->CreateForm(Form1);
    for (const LayoutRow& row : mainWindowLayout()) {
        const auto* control = Form1->findChild<const QWidget*>(QLatin1StringView(row.name));
        // The check boxes are named so, like their members; their indicator stands at the left.
        const bool checkBox = std::string_view(row.name).starts_with("CheckBox");
        const QPoint point = control->mapTo(Form1, QPoint(checkBox ? 8 : row.width / 2, row.height / 2));
        std::printf("%s %d %d\n", row.name, point.x(), point.y());
    }
    return 0;
}

int main(int argc, char* argv[])
{
    if (argc > 1 && std::string_view(argv[1]) == "keypad")
        return printKeypad(argv[0]);
    return printMainWindow(argv[0]);
}
