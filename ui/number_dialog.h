#pragma once

#include "components/edit.h"
#include "components/form.h"
#include "components/touch_keyboard.h"

// The number entry dialog: a prompt, an input box and a large numeric keypad for small
// children at a touch screen. A setting writes InputMode, shows it modally and reads
// InputValue once it has closed; Enter accepts a whole number, anything else is reported and
// changes nothing. One instance serves every question.
class TForm2 : public TForm {
    Q_OBJECT

public:
    TForm2();

    TEdit Edit1{this, "Edit1"};
    TEdit Edit2{this, "Edit2"};
    TTouchKeyboard TouchKeyboard1{this, "TouchKeyboard1"};

    void Edit2KeyDown(TObject* Sender, quint16& Key, TShiftState Shift);
    void FormShow(TObject* Sender);
};

// The number entry dialog, set once at start-up and valid until the program ends.
extern TForm2* Form2;
