/*
 * Builds a group of native radio buttons, each inside a label, and keeps one selected index for
 * them. Pointer presses, the browser's change events and setItemIndex all end in select, which
 * checks the button and raises OnClick if the index moved. Items, columns, font and bounds may be
 * set in any order, for each change lays the items out again; an index can be set only once its
 * item exists.
 */
#include "platform/page/radio_group.h"

#include "platform/page/form.h"

using emscripten::val;

// The press keeps a reference to the label, so the label is declared before it. Items are held by
// pointer, so that reference and the one in the click listener stay valid while the vector grows.
struct TRadioGroup::Item {
    Item(TRadioGroup* group, int index)
        : label("label", "radio")
        , button("input", nullptr)
        , caption("span", "caption")
        , press(
              label, [group] { group->takeFocus(FocusReason::Pointer); },
              [group, index] { group->select(index); })
    {}

    Element label;
    Element button;
    Element caption;
    PointerPress press;
};

TRadioGroup::TRadioGroup(TControl* parent, const char* name)
    : TControl(parent, name, "fieldset", "radio-group")
    , legend_("legend", "caption")
    , name_(page::uniqueId())
{
    element().setAttribute("role", QStringLiteral("radiogroup"));
    element().append(legend_);
}

// Defined here because destroying the items needs the complete Item type.
TRadioGroup::~TRadioGroup() = default;

void TRadioGroup::setItems(const QStringList& items)
{
    itemControls_.clear();
    items_ = items;
    // New items start with none selected, and OnClick is not raised for that.
    itemIndex_ = -1;
    for (int i = 0; i < items.size(); ++i) {
        auto item = std::make_unique<Item>(this, i);
        item->button.setAttribute("type", QStringLiteral("radio"));
        // The shared name makes the browser uncheck the other buttons when one is checked, so
        // select never has to.
        item->button.setAttribute("name", name_);
        item->caption.setText(items[i]);
        item->label.append(item->button);
        item->label.append(item->caption);
        element().append(item->label);
        followFocus(item->button);
        // The browser's click after a press: the press has moved the selection already.
        item->label.listen(
            "click",
            [press = &item->press](const val& event) {
                // A press that was no tap also counts here, so its click cannot select the item
                // after all.
                if (press->fromPress(event))
                    event.call<void>("preventDefault");
            },
            true);
        // The arrow keys and a screen reader move the selection themselves.
        item->button.listen("change", [this, i](const val&) { select(i); });
        itemControls_.push_back(std::move(item));
    }
    arrangeItems();
}

void TRadioGroup::setColumns(int columns)
{
    // arrangeItems divides by the column count, so it must be at least 1.
    columns_ = qMax(1, columns);
    arrangeItems();
}

void TRadioGroup::setItemIndex(int index)
{
    // An index out of range is ignored, -1 included, so this cannot clear the selection.
    if (index >= 0 && index < static_cast<int>(itemControls_.size()))
        select(index);
}

void TRadioGroup::select(int index)
{
    itemControls_[static_cast<std::size_t>(index)]->button.node().set("checked", true);
    if (index == itemIndex_)
        return;
    // Stored before the event, so that a handler reading itemIndex() gets the new item.
    itemIndex_ = index;
    raiseEvent(OnClick, this);
}

Element& TRadioGroup::focusElement()
{
    if (itemIndex_ >= 0)
        return itemControls_[static_cast<std::size_t>(itemIndex_)]->button;
    return itemControls_.empty() ? element() : itemControls_.front()->button;
}

void TRadioGroup::setCaption(const QString& caption)
{
    legend_.setText(caption);
}

void TRadioGroup::setFontStyle(const FontStyle& style)
{
    TControl::setFontStyle(style);
    fontHeight_ = style.height < 0 ? -style.height : style.height;
    arrangeItems();
}

// The items fill the group below its caption, column by column, each in the middle of its cell.
void TRadioGroup::arrangeItems()
{
    const int count = static_cast<int>(itemControls_.size());
    // Without items the row count would be 0 and the division below would fail.
    if (count == 0 || bounds().isEmpty())
        return;
    // Rounded up: 5 items in 2 columns take 3 rows, items 0 to 2 on the left, 3 and 4 on the
    // right. With 4 items in 3 columns there are 2 rows and the third column stays empty.
    const int rows = (count + columns_ - 1) / columns_;
    const int top = fontHeight_ + 2;
    const int inner = 8;
    const int columnWidth = (bounds().width() - 2 * inner) / columns_;
    const int rowHeight = qMax(1, (bounds().height() - top - inner) / rows);
    for (int i = 0; i < count; ++i) {
        const int column = i / rows, row = i % rows;
        Element& label = itemControls_[static_cast<std::size_t>(i)]->label;
        label.setStyle("left", page::px(inner + column * columnWidth));
        label.setStyle("top", page::px(top + row * rowHeight));
        label.setStyle("width", page::px(columnWidth));
        label.setStyle("height", page::px(rowHeight));
    }
}
