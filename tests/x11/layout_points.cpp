// Prints where the real-window tests click each control of the main window, in the window's
// client coordinates, and its size, one "NAME X Y WIDTH HEIGHT" a line: a check box is clicked
// over its indicator at its left, any other control at its centre. The figures come from the
// layout the window is built from, so the scripts follow a control that moves or grows.
// `layout_points tab_stops` prints the names of the controls that Tab visits, in its order.
// `layout_points keypad` prints the centres of the number dialog's keypad keys in the dialog's
// client coordinates instead ("TouchKeyboard1_7 X Y"), from the dialog itself, laid out on the
// offscreen platform.

#include "platform/widgets/application.h"
#include "platform/widgets/touch_keyboard.h"
#include "ui/main_window_layout.h"
#include "ui/number_dialog.h"

#include <QPushButton>

#include <algorithm>
#include <cstdio>
#include <string_view>
#include <vector>

namespace {

const LayoutRow* rowOf(std::string_view name)
{
    for (const LayoutRow& row : mainWindowLayout()) {
        if (name == row.name)
            return &row;
    }
    return nullptr; // the window itself
}

// The Tab stops among the children of `parent` and theirs, depth first by their tab orders,
// as applyLayout() chains them.
void printTabStops(std::string_view parent)
{
    std::vector<const LayoutRow*> children;
    for (const LayoutRow& row : mainWindowLayout()) {
        if (parent == row.parent && row.tabOrder >= 0)
            children.push_back(&row);
    }
    std::ranges::stable_sort(children, {}, &LayoutRow::tabOrder);
    for (const LayoutRow* row : children) {
        if (row->tabStop)
            std::printf("%s\n", row->name);
        printTabStops(row->name);
    }
}

} // namespace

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

int main(int argc, char* argv[])
{
    if (argc > 1 && std::string_view(argv[1]) == "keypad")
        return printKeypad(argv[0]);
    if (argc > 1 && std::string_view(argv[1]) == "tab_stops") {
        printTabStops("Form1");
        return 0;
    }
    for (const LayoutRow& row : mainWindowLayout()) {
        // A row places its control in its parent; the parents' rows place them in the window.
        int x = row.left, y = row.top;
        for (const LayoutRow* parent = rowOf(row.parent); parent; parent = rowOf(parent->parent)) {
            x += parent->left;
            y += parent->top;
        }
        // The check boxes are named so, like their members; their indicator stands at the left.
        const bool checkBox = std::string_view(row.name).starts_with("CheckBox");
        x += checkBox ? 8 : row.width / 2;
        y += row.height / 2;
        std::printf("%s %d %d %d %d\n", row.name, x, y, row.width, row.height);
    }
    return 0;
}
