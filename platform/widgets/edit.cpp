#include "platform/widgets/edit.h"

#include "platform/runtime/virtual_keys.h"
#include "platform/widgets/form.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>

#include <limits>

namespace {

// QLineEdit calls on the input method for these keys and at every key release whether the edit
// takes one or not: Enter commits the input method's text and hides its on-screen keyboard, a
// release asks to show that keyboard. An edit without an input method keeps its keys from those
// calls: on a Wayland compositor without an input seat, Qt's text-input support crashes on them
// when the keypad of a kiosk's touch screen types.
bool isEnterKey(int key)
{
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

// The key's virtual-key code. Windows gives every key its own, after the keyboard's layout, and
// so does the on-screen keypad; elsewhere it comes from Qt's key by the table.
quint16 virtualKeyOf(const QKeyEvent* event)
{
#ifdef Q_OS_WIN
    if (event->nativeVirtualKey() != 0)
        return static_cast<quint16>(event->nativeVirtualKey());
#endif
    return virtualKeyFromQt(event->key(), event->modifiers());
}

} // namespace

TEdit::TEdit(QWidget* parent, const char* name)
    : QLineEdit(parent)
{
    setObjectName(QLatin1StringView(name));
    setMaxLength(std::numeric_limits<int>::max());
    setTabStop(true);
}

void TEdit::assignText(const QString& text)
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
    quint16 key = virtualKeyOf(event);
    if (key != 0 && OnKeyDown) {
        const bool completed = invokeHandler([&] { OnKeyDown(this, key, event->modifiers()); });
        if (!completed || key == 0) {
            // An error ended the handler, or the handler swallowed the key.
            event->accept();
            return;
        }
    }
    if (!testAttribute(Qt::WA_InputMethodEnabled) && isEnterKey(event->key())) {
        event->ignore(); // on to the form, as QLineEdit passes it
        return;
    }
    QLineEdit::keyPressEvent(event);
}

// QLineEdit's key release only restarts the caret's blinking, which the key press did already,
// and asks the input method to show the platform's on-screen keyboard.
void TEdit::keyReleaseEvent(QKeyEvent* event)
{
    if (testAttribute(Qt::WA_InputMethodEnabled))
        QLineEdit::keyReleaseEvent(event);
}

// QLineEdit asks for the platform's on-screen keyboard at the release of every click or tap,
// whether it takes an input method or not; a browser on a tablet then opens its keyboard over
// the form. Without an input method the click does all else it does, but asks for no keyboard.
void TEdit::mouseReleaseEvent(QMouseEvent* event)
{
    if (testAttribute(Qt::WA_InputMethodEnabled) || !qApp->autoSipEnabled()) {
        QLineEdit::mouseReleaseEvent(event);
        return;
    }
    qApp->setAutoSipEnabled(false);
    QLineEdit::mouseReleaseEvent(event);
    qApp->setAutoSipEnabled(true);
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
