#pragma once

#include "platform/page/control.h"
#include "platform/page/pointer_press.h"

#include <QStringList>

#include <memory>
#include <vector>

// A captioned group of radio items laid out in columns, filled column by column: the page's own
// radio buttons in a radio group named by its caption. The click event comes after the selection
// has moved to another item, by a tap, a click, the arrow keys or a screen reader, never for the
// item already selected. Only the selected item is a tab stop.
class TRadioGroup : public TControl {
    Q_OBJECT

public:
    explicit TRadioGroup(TControl* parent, const char* name = "");
    ~TRadioGroup() override;

    TNotifyEvent OnClick;

    void setItems(const QStringList& items);
    QStringList items() const { return items_; }
    void setColumns(int columns);
    int columns() const { return columns_; }
    int itemIndex() const { return itemIndex_; }
    void setItemIndex(int index);

    void setCaption(const QString& caption) override;
    void setFontStyle(const FontStyle& style) override;
    bool focusable() const override { return true; }

protected:
    Element& focusElement() override;
    void boundsChanged() override { arrangeItems(); }

private:
    struct Item;
    void arrangeItems();
    void select(int index);

    Element legend_;
    QString name_;
    QStringList items_;
    std::vector<std::unique_ptr<Item>> itemControls_;
    int columns_ = 1;
    int itemIndex_ = -1;
    int fontHeight_ = 16;
};
