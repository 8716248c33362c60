#pragma once

#include "platform/base/keypad.h"
#include "platform/page/control.h"

#include <QHash>

#include <memory>
#include <vector>

// An on-screen keyboard for touch screens, laid out from a table of keys on a grid. A press, by
// finger, pen or mouse, follows the pointer from key to key and types once when it ends over the
// pressed key: the key's virtual-key code and character go to the focused control of the
// keyboard's form, as a hardware key would arrive. Each pointer presses on its own, and a press
// that another pointer joined types nothing (PointerPress). The keyboard never takes the focus.
// Screen readers know each key as a button named by its caption, and pressing it through them
// types it.
class TTouchKeyboard : public TControl {
    Q_OBJECT

public:
    using Key = KeypadKey;

    explicit TTouchKeyboard(TControl* parent, const char* name = "");
    ~TTouchKeyboard() override;

    // Chooses a layout of keys by name; "NumPad" is the standard numeric pad.
    void setKeyboardLayout(const QString& layoutName);
    // Replaces the caption of the key with the given name, for every keyboard language.
    void setCaptionOverride(const QString& keyName, const QString& caption);

    int keyCount() const { return static_cast<int>(keys_.size()); }
    // A caption wider than its key gets a smaller face; the keyboard's own is the largest.
    void formShown() override;
    void setFontStyle(const FontStyle& style) override;
    const Key& key(int index) const { return keys_[static_cast<std::size_t>(index)]; }

private:
    struct Press {
        int pointer;
        int key;
    };
    void rebuild();
    // The key under the pointer of the event, or -1.
    int keyAt(const emscripten::val& event);
    void show(const Press& press, bool down);
    void typeKey(int index);

    std::vector<Key> keys_;
    std::vector<std::unique_ptr<Element>> buttons_;
    QHash<QString, QString> captionOverrides_;
    std::vector<Press> presses_;
    double lastPressEnd_ = -1e9;
    int fontHeight_ = 0;
};
