// Prints where the real-window tests click each control of the main window, in the window's
// client coordinates, and its size, one "NAME X Y WIDTH HEIGHT" a line: a check box is clicked
// over its indicator at its left, any other control at its centre. The figures come from the
// window built from its layout, as designed, so the scripts follow a control that moves or
// grows. `layout_points tab_stops` prints the names of the controls that Tab visits, in its
// order. `layout_points keypad` prints the centres of the number dialog's keypad keys in the
// dialog's client coordinates instead ("TouchKeyboard1_7 X Y"), from the dialog shown on the
// offscreen platform.

#include "platform/widgets/application.h"
#include "platform/widgets/touch_keyboard.h"
#include "ui/main_window.h"
#include "ui/main_window_layout.h"
#include "ui/number_dialog.h"

#include <QPushButton>

#include <algorithm>
#include <cstdio>
#include <string_view>

namespace {

const QWidget* controlOf(const LayoutRow& row)
{
    return Form1->findChild<const QWidget*>(QLatin1StringView(row.name));
}

// The controls that Tab visits, in the order of the window's focus chain as its layout set it.
// A radio item that takes Tab stands for its group.
void printTabStops()
{
    const auto rows = mainWindowLayout();
    const auto rowOf = [&rows](const QWidget* widget) {
        return std::ranges::find(rows, widget->objectName(),
                                 [](const LayoutRow& row) { return QLatin1StringView(row.name); });
    };
    for (const QWidget* w = Form1->nextInFocusChain(); w != Form1; w = w->nextInFocusChain()) {
        if (!(w->focusPolicy() & Qt::TabFocus))
            continue;
        for (const QWidget* control = w; control != Form1; control = control->parentWidget()) {
            if (const auto row = rowOf(control); row != rows.end()) {
                std::printf("%s\n", row->name);
                break;
            }
        }
    }
}

void printMainWindow()
{
    for (const LayoutRow& row : mainWindowLayout()) {
        // The check boxes are named so, like their members; their indicator stands at the left.
        const bool checkBox = std::string_view(row.name).starts_with("CheckBox");
        const QPoint point =
            controlOf(row)->mapTo(Form1, QPoint(checkBox ? 8 : row.width / 2, row.height / 2));
        std::printf("%s %d %d %d %d\n", row.name, point.x(), point.y(), row.width, row.height);
    }
}

void printKeypad()
{
    Application->CreateForm(Form2);
    Form2->Show();
    const TTouchKeyboard& keypad = Form2->TouchKeyboard1;
    for (int i = 0; i < keypad.keyCount(); ++i) {
        const QPushButton* key = keypad.keyButton(i);
        const QPoint centre = key->mapTo(Form2, key->rect().center());
        std::printf("%s %d %d\n", qPrintable(key->objectName()), centre.x(), centre.y());
    }
}

} // namespace

int main(int argc, char* argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    TApplication application(argv[0]);
    const std::string_view mode = argc > 1 ? argv[1] : "";
    if (mode == "keypad") {
        printKeypad();
        return 0;
    }
    Application->CreateForm(Form1);
    if (mode == "tab_stops")
        printTabStops();
    else
        printMainWindow();
    return 0;
}
