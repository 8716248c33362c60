#pragma once

#include "platform/base/events.h"

#include <QGroupBox>
#include <QStringList>

#include <vector>

class QButtonGroup;
class QRadioButton;

// A captioned group of radio items laid out in columns, filled column by column. The click
// event comes after the selection has moved to another item, never for the item already
// selected. Only the selected item is a tab stop; the arrow keys move the selection.
class TRadioGroup : public QGroupBox {
    Q_OBJECT

public:
    explicit TRadioGroup(QWidget* parent, const char* name = "");

    TNotifyEvent OnClick;

    void setItems(const QStringList& items);
    QStringList items() const { return items_; }
    void setColumns(int columns);
    int columns() const { return columns_; }
    int itemIndex() const { return itemIndex_; }
    void setItemIndex(int index);

    QRadioButton* button(int index) const;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void arrangeButtons();
    void onToggled(int id, bool checked);

    QButtonGroup* group_;
    std::vector<QRadioButton*> buttons_;
    QStringList items_;
    int columns_ = 1;
    int itemIndex_ = -1;
};
