/*
 * Turns a table of designed rows into a working window and redraws it later at other scales. Rows
 * are matched to existing controls by object name, so the controls must be created and named
 * before either public function runs. applyLayout() sets geometry, text, focus behaviour and
 * stacking, then builds one Tab chain from the whole table; scaleLayout() touches only geometry
 * and fonts, so it can be repeated for each new scale.
 */
#include "platform/widgets/layout.h"

#include "platform/widgets/edit.h"
#include "platform/widgets/label.h"
#include "platform/widgets/radio_group.h"

#include <QAbstractButton>
#include <QRadioButton>

#include <algorithm>
#include <vector>

namespace {

// The window itself may be named by a row; otherwise the search covers descendants at any depth,
// so names must be unique within the window. A row without a control stops a build that has
// assertions enabled.
QWidget* findControl(QWidget* window, const char* name)
{
    const QString objectName = QString::fromLatin1(name);
    if (window->objectName() == objectName)
        return window;
    auto* control = window->findChild<QWidget*>(objectName);
    Q_ASSERT_X(control, "applyLayout", name);
    return control;
}

// A control of any other kind shows no caption, but applyLayout() can still use the text as its
// accessible name.
void applyCaption(QWidget* control, const QString& caption)
{
    if (auto* label = qobject_cast<TLabel*>(control))
        label->setCaption(caption);
    else if (auto* button = qobject_cast<QAbstractButton*>(control))
        button->setText(caption);
    else if (auto* group = qobject_cast<QGroupBox*>(control))
        group->setTitle(caption);
    else if (auto* edit = qobject_cast<TEdit*>(control))
        edit->assignText(caption);
}

// Appends the controls that stand in `parent` by their tab order, each followed by its own.
void appendTabChain(QWidget* window, const QWidget* parent, std::span<const LayoutRow> rows,
                    std::vector<QWidget*>& chain)
{
    std::vector<const LayoutRow*> children;
    for (const LayoutRow& row : rows) {
        // A negative tab order keeps a control out of the chain, and with it everything inside it,
        // since the recursion below never reaches them.
        if (row.tabOrder >= 0 && findControl(window, row.name)->parentWidget() == parent)
            children.push_back(&row);
    }
    // Rows with equal tab orders stay in table order.
    std::stable_sort(children.begin(), children.end(),
                     [](const LayoutRow* a, const LayoutRow* b) { return a->tabOrder < b->tabOrder; });
    for (const LayoutRow* row : children) {
        QWidget* control = findControl(window, row->name);
        // The group's buttons are chained directly, in item order, in place of the group.
        if (auto* group = qobject_cast<TRadioGroup*>(control)) {
            for (int i = 0; i < group->items().size(); ++i)
                chain.push_back(group->button(i));
        } else if (control->focusPolicy() != Qt::NoFocus) {
            chain.push_back(control);
        }
        // Descends even when the control takes no focus: a panel at 0 holding edits at 0 and 1,
        // beside a button at 1, gives edit, edit, button.
        appendTabChain(window, control, rows, chain);
    }
}

QRect designedRect(const LayoutRow& row)
{
    return QRect(row.left, row.top, row.width, row.height);
}

} // namespace

void applyLayout(QWidget* window, std::span<const LayoutRow> rows)
{
    for (const LayoutRow& row : rows) {
        QWidget* control = findControl(window, row.name);
        if (row.font)
            applyFontStyle(control, *row.font);
        control->setGeometry(designedRect(row));
        if (auto* edit = qobject_cast<TEdit*>(control)) {
            edit->setReadOnly(row.readOnly);
            edit->setTabStop(row.tabStop);
        } else if (!row.tabStop && control->focusPolicy() != Qt::NoFocus) {
            // Tab skips the control, while a click can still focus it.
            control->setFocusPolicy(Qt::ClickFocus);
        }
        if (row.caption)
            applyCaption(control, QString::fromUtf16(row.caption));
        if (row.accessibleName)
            control->setAccessibleName(QString::fromUtf16(row.accessibleName));
        else if (row.caption)
            control->setAccessibleName(QString::fromUtf16(row.caption));
        control->raise();
    }
    std::vector<QWidget*> chain;
    appendTabChain(window, window, rows, chain);
    // Links neighbours from front to back, since each call places only its second widget after its
    // first.
    for (std::size_t i = 1; i < chain.size(); ++i)
        QWidget::setTabOrder(chain[i - 1], chain[i]);
}

void scaleLayout(QWidget* window, std::span<const LayoutRow> rows, qreal scale, QPoint origin)
{
    for (const LayoutRow& row : rows) {
        QWidget* control = findControl(window, row.name);
        // Computed from the designed numbers, not the current geometry, so rounding does not build
        // up over repeated scalings.
        const QRect place = scaledRect(designedRect(row), scale);
        // Controls in a panel or group stand in it, and move with it.
        control->setGeometry(control->parentWidget() == window ? place.translated(origin) : place);
        if (row.font)
            control->setFont(fontFromStyle(*row.font, scale));
        // A label takes the size of its text; only its place comes from the table.
        if (auto* label = qobject_cast<TLabel*>(control))
            label->adjustSize();
    }
}
