/*
 * Draws a single-line text box from four spans and keeps its text, caret and selection in C++. The
 * state is text_ plus two indices into it: cursor_, where the caret stands, and anchor_, the
 * selection's fixed end; equal values mean no selection. A key press goes from the keydown
 * listener through keyPressed(), where OnKeyDown may take it, to edit(); a pointer press goes
 * through positionAt() to moveCaret(). Changes to the text or the indices end in render(), which
 * redraws the spans that positionAt() later reads.
 */
#include "platform/page/edit.h"

#include "platform/page/form.h"
#include "platform/page/keys.h"
#include "platform/page/panel.h"
#include "platform/runtime/virtual_keys.h"

using emscripten::val;

namespace {

// The length of the character before or after a place: a surrogate pair is one character.
int charBefore(const QString& text, int position)
{
    // At position 1 there is no room for a pair, so the result is 1; callers rule out position 0
    // themselves. In a text of one letter and one emoji (size 3), position 3 gives 2, so the caret
    // never lands inside the pair.
    return position >= 2 && text.at(position - 1).isLowSurrogate() && text.at(position - 2).isHighSurrogate()
               ? 2
               : 1;
}

int charAfter(const QString& text, int position)
{
    return position + 1 < text.size() && text.at(position).isHighSurrogate()
                   && text.at(position + 1).isLowSurrogate()
               ? 2
               : 1;
}

} // namespace

TEdit::TEdit(TControl* parent, const char* name)
    : TControl(parent, name, "div", "edit")
    , before_("span", "text")
    , selected_("span", "selection")
    , caret_("span", "caret")
    , after_("span", "text")
{
    element().setAttribute("role", QStringLiteral("textbox"));
    element().setAttribute("tabindex", QStringLiteral("0"));
    // This order is the reading order of the line; render() later moves only the caret among the
    // other three.
    for (Element* part : {&before_, &selected_, &caret_, &after_})
        element().append(*part);
    followFocus(element());
    element().listen("pointerdown", [this](const val& event) {
        if (event["button"].as<int>() != 0)
            return;
        // The edit places its caret itself; no mouse events follow to move the focus.
        event.call<void>("preventDefault");
        // Focus comes before the caret is placed: focused() sees the Pointer reason and leaves the
        // selection alone, so a press with Shift still extends from the old anchor.
        takeFocus(FocusReason::Pointer);
        const int position = positionAt(event["clientX"].as<double>(), event["clientY"].as<double>());
        moveCaret(position, event["shiftKey"].as<bool>());
    });
    element().listen("keydown", [this](const val& event) {
        const KeyStroke stroke = keyStroke(event);
        if (stroke.tab)
            return; // the form moves the focus
        // The keys the edit takes are its own: no scrolling, no going back, no closing the window.
        if (editKey(stroke) || stroke.virtualKey == VirtualKey::Escape)
            event.call<void>("preventDefault");
        // Runs after the browser's default is cancelled, so a key that OnKeyDown swallows does not
        // fall back to the browser. Esc comes here too, and a handler can react to it.
        keyPressed(stroke.virtualKey, stroke.shift, stroke.text);
    });
    render();
}

void TEdit::setReadOnly(bool on)
{
    readOnly_ = on;
    if (on)
        element().setAttribute("aria-readonly", QStringLiteral("true"));
    else
        element().removeAttribute("aria-readonly");
    element().setClass("read-only", on);
}

void TEdit::setTabStop(bool on)
{
    TControl::setTabStop(on);
    // With -1 the element can still be focused by a press or from code; it only leaves the
    // browser's tab sequence.
    element().setAttribute("tabindex", on ? QStringLiteral("0") : QStringLiteral("-1"));
}

void TEdit::assignText(const QString& text)
{
    text_ = text;
    cursor_ = anchor_ = 0;
    render();
    textAssigned();
}

void TEdit::setSelText(const QString& text)
{
    // Read-only is not consulted here: it holds back typing and deleting in edit(), while the
    // program can still change the text.
    replaceSelection(text);
    textAssigned();
}

void TEdit::selectAll()
{
    anchor_ = 0;
    cursor_ = static_cast<int>(text_.size());
    render();
}

QString TEdit::selectedText() const
{
    return text_.mid(selectionStart(), selectionEnd() - selectionStart());
}

void TEdit::replaceSelection(const QString& text)
{
    const int start = selectionStart();
    text_.replace(start, selectionEnd() - start, text);
    // Replacing places 1 to 3 of "1234" with "9" gives "194" and puts both indices at 2, so
    // nothing stays selected.
    cursor_ = anchor_ = start + static_cast<int>(text.size());
    render();
}

// Called for text set by the program only; typed changes go straight to replaceSelection() and do
// not tell the panel. Under any other kind of parent the cast gives null and nothing happens.
void TEdit::textAssigned()
{
    if (auto* panel = qobject_cast<TPanel*>(parent()))
        panel->textAssigned(this);
}

void TEdit::keyPressed(quint16 key, TShiftState shift, const QString& text)
{
    // A press without a virtual-key code skips the handler and can still type its text. Since zero
    // means swallowed afterwards, the handler must not be asked about a key that is zero already.
    if (key != 0 && OnKeyDown) {
        const bool completed = invokeHandler([&] { OnKeyDown(this, key, shift); });
        if (!completed || key == 0)
            return; // an error ended the handler, or the handler swallowed the key
    }
    edit(key, shift, text);
}

bool TEdit::edit(quint16 key, TShiftState shift, const QString& text)
{
    const bool select = shift & Qt::ShiftModifier;
    const int length = static_cast<int>(text_.size());
    switch (key) {
    case VirtualKey::Left:
        // Movement starts from the caret's own end of the selection, not from its left edge;
        // without Shift the selection then collapses there.
        moveCaret(cursor_ > 0 ? cursor_ - charBefore(text_, cursor_) : 0, select);
        return true;
    case VirtualKey::Right:
        moveCaret(cursor_ < length ? cursor_ + charAfter(text_, cursor_) : length, select);
        return true;
    case 0x24: // Home
        moveCaret(0, select);
        return true;
    case 0x23: // End
        moveCaret(length, select);
        return true;
    default:
        break;
    }
    if (key == 'A' && (shift & Qt::ControlModifier)) {
        selectAll();
        return true;
    }
    // Stands below the movement keys and Ctrl+A, so a read-only edit can still be walked through
    // and selected.
    if (readOnly_)
        return false;
    if (key == VirtualKey::Back || key == VirtualKey::Delete) {
        // With nothing selected, the anchor is moved over the neighbouring character, making it a
        // selection for the shared removal below. At either end of the text the selection stays
        // empty and nothing is removed, yet the key counts as handled.
        if (!hasSelectedText()) {
            if (key == VirtualKey::Back && cursor_ > 0)
                anchor_ = cursor_ - charBefore(text_, cursor_);
            else if (key == VirtualKey::Delete && cursor_ < length)
                anchor_ = cursor_ + charAfter(text_, cursor_);
        }
        replaceSelection(QString());
        return true;
    }
    // Enter, Esc and the keypad's Backspace type no character into a single line.
    if (text.isEmpty() || text.at(0).unicode() < 0x20)
        return false;
    replaceSelection(text);
    return true;
}

void TEdit::moveCaret(int to, bool select)
{
    cursor_ = to;
    // Leaving the anchor where it was is what extends the selection; moving it along clears it.
    if (!select)
        anchor_ = to;
    render();
}

int TEdit::positionAt(double x, double y) const
{
    const val document = page::document();
    val node = val::null();
    int offset = 0;
    // Browsers offer one or the other of these calls. Both count offsets in UTF-16 units, as
    // QString does, so an offset needs no conversion.
    if (!document["caretPositionFromPoint"].isUndefined()) {
        const val at = document.call<val>("caretPositionFromPoint", x, y);
        if (!at.isNull()) {
            node = at["offsetNode"];
            offset = at["offset"].as<int>();
        }
    } else if (!document["caretRangeFromPoint"].isUndefined()) {
        const val at = document.call<val>("caretRangeFromPoint", x, y);
        if (!at.isNull()) {
            node = at["startContainer"];
            offset = at["startOffset"].as<int>();
        }
    }
    if (!node.isNull() && !node.isUndefined()) {
        // The hit is a text node inside one of the spans, so its parent tells which part was hit
        // and how much text precedes it. With "12345" selected from 1 to 4, offset 2 in the
        // selected span is place 3.
        const val parent = node["parentNode"];
        if (parent.strictlyEquals(before_.node()))
            return offset;
        if (parent.strictlyEquals(selected_.node()))
            return selectionStart() + offset;
        if (parent.strictlyEquals(after_.node()))
            return selectionEnd() + offset;
    }
    // Beside the text: its start or its end, whichever side the point is on.
    const val box = before_.node().call<val>("getBoundingClientRect");
    return x < box["left"].as<double>() ? 0 : static_cast<int>(text_.size());
}

void TEdit::focused(FocusReason reason, bool anew)
{
    // A pointer press is left out because it sets its own caret, and a return of focus because the
    // earlier selection should survive it.
    if (anew && autoSelect_ && reason != FocusReason::Pointer)
        selectAll();
    element().setClass("focused", true);
}

void TEdit::blurred()
{
    element().setClass("focused", false);
}

// The three text spans together hold text_ exactly once, split at the selection's ends;
// positionAt() relies on this.
void TEdit::render()
{
    const int start = selectionStart();
    const int end = selectionEnd();
    before_.setText(text_.left(start));
    selected_.setText(text_.mid(start, end - start));
    after_.setText(text_.mid(end));
    // The caret stands where the selection was extended to.
    const Element& next = cursor_ == start && start != end ? selected_ : after_;
    // Inserting a node that is already in the page moves it, so there is one caret. With "12345",
    // anchor 4 and cursor 1, it goes before "234"; with the two swapped, or nothing selected,
    // before the last span.
    element().node().call<void>("insertBefore", caret_.node(), next.node());
}
