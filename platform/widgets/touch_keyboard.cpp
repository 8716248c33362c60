/*
 * Shows a grid of push buttons and turns the pointer's path over them into key events. keys_ and
 * buttons_ run in parallel, so one index names a key, its button and the pressed state in
 * pressed_. Press and move events find the cell with keyAt() and mark it through press(); the
 * release decides whether typeKey() sends anything. A new layout makes the buttons anew, while
 * caption overrides outlast it, stored by key name.
 */
#include "platform/widgets/touch_keyboard.h"

#include "platform/runtime/virtual_keys.h"

#include <QApplication>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>

#include <algorithm>

using namespace Qt::StringLiterals;

TTouchKeyboard::TTouchKeyboard(QWidget* parent, const char* name)
    : QWidget(parent)
{
    setObjectName(QLatin1StringView(name));
    setFocusPolicy(Qt::NoFocus);
    setAccessibleName(u"Keyboard"_s);
}

void TTouchKeyboard::setKeyboardLayout(const QString& layoutName)
{
    const std::span<const Key> layout = keypadLayout(layoutName);
    keys_.assign(layout.begin(), layout.end());
    // The grid is as large as the keys reach.
    rows_ = 1;
    columns_ = 1;
    for (const Key& k : keys_) {
        // Positions count from 0, so a key in column 2 with a span of 2 needs 4 columns. Starting
        // from 1 keeps the divisors in cellRect() above zero for an empty layout.
        rows_ = std::max(rows_, k.row + k.rowSpan);
        columns_ = std::max(columns_, k.column + k.columnSpan);
    }
    rebuild();
}

void TTouchKeyboard::setCaptionOverride(const QString& keyName, const QString& caption)
{
    // Kept for rebuild(), which looks here first, so the caption survives a change of layout.
    captionOverrides_.insert(keyName, caption);
    for (std::size_t i = 0; i < keys_.size(); ++i) {
        if (QLatin1StringView(keys_[i].name) == keyName) {
            buttons_[i]->setText(caption);
            buttons_[i]->setAccessibleName(caption);
        }
    }
    if (isVisible())
        arrangeKeys();
}

void TTouchKeyboard::rebuild()
{
    for (QPushButton* b : buttons_)
        delete b;
    buttons_.clear();
    // An index kept from the old layout could make the next release type a key that was never
    // pressed.
    pressed_ = -1;
    for (std::size_t i = 0; i < keys_.size(); ++i) {
        const Key& k = keys_[i];
        const QString keyName = QLatin1StringView(k.name);
        const QString caption = captionOverrides_.value(keyName, QString::fromUtf16(k.caption));
        auto* b = new QPushButton(caption, this);
        b->setObjectName(objectName() + u'_' + keyName);
        b->setFocusPolicy(Qt::NoFocus);
        // The keyboard follows the pointer itself; the keys only show it.
        b->setAttribute(Qt::WA_TransparentForMouseEvents);
        b->setAccessibleName(caption);
        const int index = static_cast<int>(i);
        // A screen reader's press action clicks the key.
        connect(b, &QPushButton::clicked, this, [this, index] { typeKey(index); });
        buttons_.push_back(b);
        b->show();
    }
    if (isVisible())
        arrangeKeys();
}

QRect TTouchKeyboard::cellRect(const Key& k) const
{
    // Each edge is computed from the full size, so neighbours meet without gaps: 100 pixels in 3
    // columns give edges at 0, 33, 66 and 100.
    const int x0 = k.column * width() / columns_;
    const int x1 = (k.column + k.columnSpan) * width() / columns_;
    const int y0 = k.row * height() / rows_;
    const int y1 = (k.row + k.rowSpan) * height() / rows_;
    return QRect(QPoint(x0, y0), QPoint(x1 - 1, y1 - 1));
}

// Lays the keys out over the keyboard's area. Only a shown keyboard has its real size, so this
// runs when it is shown and when it changes while visible, never for the hidden one.
void TTouchKeyboard::arrangeKeys()
{
    for (std::size_t i = 0; i < keys_.size(); ++i) {
        QPushButton* b = buttons_[i];
        b->setGeometry(cellRect(keys_[i]).adjusted(1, 1, -1, -1));
        // A caption wider than its key gets a smaller face; the keyboard's own size is the most.
        QFont face = font();
        const int room = b->width() - 8;
        int advance = QFontMetrics(face).horizontalAdvance(b->text());
        if (advance > room && room > 0) {
            // The first guess is proportional: a 20 pixel face with an advance of 80 in a room of
            // 60 becomes 15. Text width doesn't scale exactly, so the loop then takes off single
            // pixels, down to 8 at the least.
            face.setPixelSize(qMax(8, face.pixelSize() * room / advance));
            while (face.pixelSize() > 8 && QFontMetrics(face).horizontalAdvance(b->text()) > room)
                face.setPixelSize(face.pixelSize() - 1);
        }
        b->setFont(face);
    }
}

int TTouchKeyboard::keyAt(const QPoint& position) const
{
    for (std::size_t i = 0; i < keys_.size(); ++i) {
        if (cellRect(keys_[i]).contains(position))
            return static_cast<int>(i);
    }
    return -1;
}

void TTouchKeyboard::press(int index)
{
    if (index == pressed_)
        return;
    if (pressed_ >= 0)
        buttons_[static_cast<std::size_t>(pressed_)]->setDown(false);
    pressed_ = index;
    if (pressed_ >= 0)
        buttons_[static_cast<std::size_t>(pressed_)]->setDown(true);
}

void TTouchKeyboard::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        press(keyAt(event->position().toPoint()));
}

void TTouchKeyboard::mouseDoubleClickEvent(QMouseEvent* event)
{
    // A second quick tap on the same key is a press like any other.
    mousePressEvent(event);
}

void TTouchKeyboard::mouseMoveEvent(QMouseEvent* event)
{
    if (event->buttons() & Qt::LeftButton)
        press(keyAt(event->position().toPoint()));
}

void TTouchKeyboard::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const int released = keyAt(event->position().toPoint());
    // Saved first, as press(-1) clears it.
    const int pressed = pressed_;
    press(-1);
    if (released >= 0 && released == pressed)
        typeKey(released);
}

void TTouchKeyboard::typeKey(int index)
{
    QWidget* target = QApplication::focusWidget();
    // When another window or none is active, the key goes to the control that last had the focus
    // in this window.
    if (!target || target->window() != window())
        target = window()->focusWidget();
    if (!target || target->window() != window())
        return;
    // A copy, since handling the key press may change the layout and replace keys_ before the
    // release is built.
    const Key k = keys_[static_cast<std::size_t>(index)];
    const QString text = QString::fromUtf16(k.text);
    // The key's virtual-key code goes along, as Windows gives it with a hardware key.
    const quint16 virtualKey = virtualKeyFromQt(k.qtKey, k.modifiers);
    // The key press may delete its target, for instance by closing a dialog; the release is then
    // dropped.
    QPointer<QWidget> guard(target);
    QKeyEvent down(QEvent::KeyPress, k.qtKey, k.modifiers, 0, virtualKey, 0, text);
    QCoreApplication::sendEvent(target, &down);
    if (!guard)
        return;
    QKeyEvent up(QEvent::KeyRelease, k.qtKey, k.modifiers, 0, virtualKey, 0, text);
    QCoreApplication::sendEvent(target, &up);
}

void TTouchKeyboard::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    arrangeKeys();
}

void TTouchKeyboard::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (isVisible())
        arrangeKeys();
}

void TTouchKeyboard::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // Each fit starts from the keyboard's font, so a new one means fitting the captions again.
    // Fonts set on the keys notify the keys, not this widget, so this doesn't loop.
    if (event->type() == QEvent::FontChange && isVisible())
        arrangeKeys();
}
