#pragma once

#include "platform/base/events.h"

#include <QLineEdit>

// A single-line edit. Setting its text puts the caret at the start; replacing the selection
// inserts in its place. With AutoSelect it selects its whole text whenever it becomes its
// form's focused control anew other than by a mouse click; the focus coming back to it (its
// window reactivated, a message box closed) does not count. OnKeyDown gets every key press as
// a virtual-key code before the edit handles the key. No length limit.
class TEdit : public QLineEdit {
    Q_OBJECT

public:
    explicit TEdit(QWidget* parent, const char* name = "");

    TKeyEvent OnKeyDown;

    // Sets the edit's text: replaces the whole text and puts the caret at the start.
    // QLineEdit::setText(), which would leave the caret at the end, is private here.
    void assignText(const QString& text);
    // Replaces the selection (or inserts at the caret) and leaves the caret after the new text.
    void setSelText(const QString& text) { insert(text); }

    bool tabStop() const { return (focusPolicy() & Qt::TabFocus) == Qt::TabFocus; }
    void setTabStop(bool on) { setFocusPolicy(on ? Qt::StrongFocus : Qt::ClickFocus); }

    void setAutoSelect(bool on) { autoSelect_ = on; }

    // Off: typed text goes in as keys, never through an input method (which could turn
    // digits into full-width ones), and neither keys nor taps call on the input method at all:
    // no commit on Enter, no request for the platform's on-screen keyboard (a form with such an
    // edit brings a keypad of its own). Set it after ReadOnly, which switches it back on.
    void setInputMethodEnabled(bool on);

    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;

private:
    using QLineEdit::setText;

    bool autoSelect_ = true;
};
