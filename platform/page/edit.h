#pragma once

#include "platform/page/control.h"

// A single-line edit. Setting its text puts the caret at the start; replacing the selection
// inserts in its place. With AutoSelect it selects its whole text whenever it becomes its form's
// focused control anew other than by a click or a tap; the focus coming back to it (its form shown
// again, an error report closed) does not count. OnKeyDown gets every key press as a virtual-key
// code before the edit handles the key. No length limit.
//
// In the page the edit is a text box to screen readers but not an editable element: the browser
// then sends it plain keys, never an input method's composition (a Japanese keyboard's input method
// is on by default, and would hold back or widen the digits), and a tap on it brings up no
// on-screen keyboard, which would cover the form's own keypad. The edit keeps its text, its caret
// and its selection itself, and draws them.
class TEdit : public TControl {
    Q_OBJECT

public:
    explicit TEdit(TControl* parent, const char* name = "");

    TKeyEvent OnKeyDown;

    QString text() const { return text_; }
    // Sets the edit's text: replaces the whole text and puts the caret at the start.
    void assignText(const QString& text);
    // Replaces the selection (or inserts at the caret) and leaves the caret after the new text.
    void setSelText(const QString& text);
    void selectAll();
    int cursorPosition() const { return cursor_; }
    QString selectedText() const;
    bool hasSelectedText() const { return cursor_ != anchor_; }

    bool isReadOnly() const { return readOnly_; }
    void setReadOnly(bool on) override;
    void setTabStop(bool on) override;
    void setAutoSelect(bool on) { autoSelect_ = on; }
    // Kept for the windows' sake: in the page an edit never takes an input method, whatever this
    // says (see above).
    void setInputMethodEnabled(bool) {}

    bool focusable() const override { return true; }
    bool takesKeys() const override { return true; }
    void keyPressed(quint16 key, TShiftState shift, const QString& text) override;
    void focused(FocusReason reason, bool anew) override;
    void blurred() override;

private:
    int selectionStart() const { return std::min(cursor_, anchor_); }
    int selectionEnd() const { return std::max(cursor_, anchor_); }
    // What the key does to the text, the caret and the selection; false for a key it ignores.
    bool edit(quint16 key, TShiftState shift, const QString& text);
    void moveCaret(int to, bool select);
    void replaceSelection(const QString& text);
    // The place in the text nearest a point of the page.
    int positionAt(double x, double y) const;
    void render();
    void textAssigned();

    QString text_;
    int cursor_ = 0;
    int anchor_ = 0;
    bool readOnly_ = false;
    bool autoSelect_ = true;
    Element before_;
    Element selected_;
    Element caret_;
    Element after_;
};
