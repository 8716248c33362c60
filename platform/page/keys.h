#pragma once

#include "platform/base/events.h"

#include <QString>

#include <emscripten/val.h>

// A key as the page's keyboard events give it, turned into what a control takes: the key's
// virtual-key code, the modifiers and the character it types. The code comes from the key's place
// on the keyboard (KeyboardEvent.code), through Qt's key and the one table of virtual-key codes, so
// that the keypad's digits are the keypad's; the character from the key's value, or, where an
// input method or an Android keyboard gives none ("Process", "Unidentified"), from the digit keys'
// places.
struct KeyStroke {
    quint16 virtualKey = 0;
    TShiftState shift;
    QString text;
    bool tab = false;
};

KeyStroke keyStroke(const emscripten::val& keyboardEvent);

// Whether an edit takes the key as its own: a character, Enter, Backspace, Delete, the arrows,
// Home, End and Ctrl+A. The browser does nothing of its own for these (no scrolling, no going
// back); other keys and shortcuts stay the browser's.
bool editKey(const KeyStroke& stroke);
