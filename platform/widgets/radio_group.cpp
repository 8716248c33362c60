/*
 * Builds one radio button per string and keeps the ids in group_ equal to the positions in
 * buttons_, so an id from the group also indexes the vector. Clicks, arrow keys and setItemIndex()
 * all end in a toggle that reaches onToggled(), which updates itemIndex_ and raises OnClick. New
 * items, columns, size or font lead to arrangeButtons(), which works out each position again from
 * the current size.
 */
#include "platform/widgets/radio_group.h"

#include <QButtonGroup>
#include <QEvent>
#include <QFontMetrics>
#include <QRadioButton>

TRadioGroup::TRadioGroup(QWidget* parent, const char* name)
    : QGroupBox(parent)
    , group_(new QButtonGroup(this))
{
    setObjectName(QLatin1StringView(name));
    group_->setExclusive(true);
    setFocusPolicy(Qt::NoFocus);
    connect(group_, &QButtonGroup::idToggled, this, &TRadioGroup::onToggled);
}

void TRadioGroup::setItems(const QStringList& items)
{
    for (QRadioButton* b : buttons_)
        delete b;
    buttons_.clear();
    items_ = items;
    // The old selection went with its button; resetting it raises no OnClick.
    itemIndex_ = -1;
    for (int i = 0; i < items.size(); ++i) {
        auto* b = new QRadioButton(items[i], this);
        b->setObjectName(objectName() + QStringLiteral("Item") + QString::number(i));
        b->setFocusPolicy(Qt::ClickFocus);
        group_->addButton(b, i);
        buttons_.push_back(b);
        b->show();
    }
    arrangeButtons();
}

void TRadioGroup::setColumns(int columns)
{
    // At least 1, as arrangeButtons() divides by it.
    columns_ = qMax(1, columns);
    arrangeButtons();
}

QRadioButton* TRadioGroup::button(int index) const
{
    return index >= 0 && index < static_cast<int>(buttons_.size()) ? buttons_[static_cast<std::size_t>(index)]
                                                                   : nullptr;
}

void TRadioGroup::setItemIndex(int index)
{
    // An index outside the items, -1 included, leaves the selection as it is.
    if (QRadioButton* b = button(index))
        b->setChecked(true);
}

void TRadioGroup::onToggled(int id, bool checked)
{
    QRadioButton* b = button(id);
    if (!b)
        return;
    // Only the selected item takes the focus by Tab.
    b->setFocusPolicy(checked ? Qt::StrongFocus : Qt::ClickFocus);
    if (!checked || id == itemIndex_)
        return;
    // Stored before the event, so that a handler reading itemIndex() sees the new selection.
    itemIndex_ = id;
    raiseEvent(OnClick, this);
}

void TRadioGroup::arrangeButtons()
{
    const int count = static_cast<int>(buttons_.size());
    if (count == 0)
        return;
    // Rounded up: 7 items in 3 columns give (7 + 2) / 3 = 3 rows, so the columns hold 3, 3 and 1.
    const int rows = (count + columns_ - 1) / columns_;
    const int top = QFontMetrics(font()).height() + 2;
    const int inner = 8;
    const int columnWidth = (width() - 2 * inner) / columns_;
    const int rowHeight = qMax(1, (height() - top - inner) / rows);
    for (int i = 0; i < count; ++i) {
        const int column = i / rows, row = i % rows;
        QRadioButton* b = buttons_[static_cast<std::size_t>(i)];
        const int h = qMin(rowHeight, b->sizeHint().height());
        b->setGeometry(inner + column * columnWidth, top + row * rowHeight + (rowHeight - h) / 2, columnWidth,
                       h);
    }
}

void TRadioGroup::resizeEvent(QResizeEvent* event)
{
    QGroupBox::resizeEvent(event);
    arrangeButtons();
}

void TRadioGroup::changeEvent(QEvent* event)
{
    QGroupBox::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        arrangeButtons();
}
