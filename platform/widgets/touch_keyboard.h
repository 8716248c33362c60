#pragma once

#include "platform/base/keypad.h"

#include <QHash>
#include <QWidget>

#include <vector>

class QPushButton;

// An on-screen keyboard for touch screens, laid out from a table of keys. A press, by finger
// or mouse, follows the pointer from key to key and types once when it ends over the pressed
// key: a key press and release, sent to the focused control of the keyboard's window as a
// hardware key would arrive. The keyboard never takes the focus. Screen readers know each key
// by its caption, and activating a key through them types it.
class TTouchKeyboard : public QWidget {
    Q_OBJECT

public:
    using Key = KeypadKey;

    explicit TTouchKeyboard(QWidget* parent, const char* name = "");

    // Chooses a layout of keys by name; "NumPad" is the standard numeric pad.
    void setKeyboardLayout(const QString& layoutName);
    // Replaces the caption of the key with the given name, for every keyboard language.
    void setCaptionOverride(const QString& keyName, const QString& caption);

    int keyCount() const { return static_cast<int>(keys_.size()); }
    const Key& key(int index) const { return keys_[static_cast<std::size_t>(index)]; }
    QPushButton* keyButton(int index) const { return buttons_[static_cast<std::size_t>(index)]; }
    // The key under a point of the keyboard, or -1.
    int keyAt(const QPoint& position) const;
    // The key shown pressed, or -1.
    int pressedKey() const { return pressed_; }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    // The keyboard places its keys itself, on its grid; a QLayout would fight it over them.
    using QWidget::setLayout;

    void rebuild();
    void arrangeKeys();
    void press(int index);
    void typeKey(int index);
    QRect cellRect(const Key& key) const;

    std::vector<Key> keys_;
    std::vector<QPushButton*> buttons_;
    QHash<QString, QString> captionOverrides_;
    int rows_ = 1;
    int columns_ = 1;
    int pressed_ = -1;
};
