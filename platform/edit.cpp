#include "platform/edit.h"

#include "platform/form.h"
#include "platform/virtual_keys.h"

#include <QFocusEvent>
#include <QKeyEvent>

#include <limits>

TEdit::TEdit(QWidget* parent, const char* name)
    : QLineEdit(parent)
{
    setObjectName(QLatin1StringView(name));
    setMaxLength(std::numeric_limits<int>::max());
    setTabStop(true);
}

void TEdit::setText(const QString& text)
{
    QLineEdit::setText(text);
    setCursorPosition(0);
}

void TEdit::setInputMethodEnabled(bool on)
{
    setAttribute(Qt::WA_InputMethodEnabled, on);
}

QVariant TEdit::inputMethodQuery(Qt::InputMethodQuery query) const
{
    // The platform's input method asks this before it takes over the keys.
    if (query == Qt::ImEnabled && !testAttribute(Qt::WA_InputMethodEnabled))
        return false;
    return QLineEdit::inputMethodQuery(query);
}

void TEdit::keyPressEvent(QKeyEvent* event)
{
    quint16 key = virtualKeyFromQt(event->key(), event->modifiers());
    if (key != 0 && OnKeyDown) {
        const bool completed = invokeHandler([&] { OnKeyDown(this, key, event->modifiers()); });
        if (!completed || key == 0) {
            // An error ended the handler, or the handler swallowed the key.
            event->accept();
            return;
        }
    }
    QLineEdit::keyPressEvent(event);
}

void TEdit::focusInEvent(QFocusEvent* event)
{
    const auto* form = qobject_cast<const TForm*>(window());
    const bool anew = !form || form->activeControl() != this;
    // Qt's own select-all on Tab focus is replaced by the AutoSelect rule below.
    const Qt::FocusReason reason = event->reason();
    const bool qtWouldSelect =
        reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason || reason == Qt::ShortcutFocusReason;
    QFocusEvent plain(event->type(), qtWouldSelect ? Qt::OtherFocusReason : reason);
    QLineEdit::focusInEvent(&plain);
    if (anew && autoSelect_ && reason != Qt::MouseFocusReason)
        selectAll();
}
