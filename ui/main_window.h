#pragma once

#include "components/button.h"
#include "components/check_box.h"
#include "components/edit.h"
#include "components/form.h"
#include "components/label.h"
#include "components/panel.h"
#include "components/radio_group.h"
#include "platform/base/timer.h"
#include "platform/desktop/screen_saver.h"

// The main window: the choice of problem kind, the counters, the problem panel with the
// problem, its answer and the message line, the two settings and the Start and Quit buttons.
// It keeps no data of its own; everything it shows belongs to the drill state. Its layout is
// the table in main_window_layout.cpp.
class TForm1 : public TForm {
    Q_OBJECT

public:
    TForm1();
    ~TForm1() override;

    // The controls are value members owned by the window. Members are built top to bottom and
    // destroyed bottom to top, so a control placed in a panel must be declared below that
    // panel: built after its parent, it is also destroyed before it, and the panel never deletes
    // a member. (Declared above, it would be given a parent that does not exist yet.)
    TPanel Panel1{this, "Panel1"};
    TEdit Edit1{&Panel1, "Edit1"};
    TEdit Edit2{&Panel1, "Edit2"};
    TEdit Edit3{&Panel1, "Edit3"};
    TEdit Edit4{&Panel1, "Edit4"};
    TPanel Panel2{this, "Panel2"};
    TEdit Edit5{&Panel2, "Edit5"};
    TEdit Edit6{&Panel2, "Edit6"};
    TEdit Edit7{&Panel2, "Edit7"};
    TButton Button1{this, "Button1"};
    TButton Button2{this, "Button2"};
    TRadioGroup RadioGroup1{this, "RadioGroup1"};
    TLabel Label1{&Panel1, "Label1"};
    TLabel Label2{&Panel2, "Label2"};
    TLabel Label3{&Panel2, "Label3"};
    TLabel Label5{&Panel2, "Label5"};
    TEdit Edit8{&Panel1, "Edit8"};
    TCheckBox CheckBox1{this, "CheckBox1"};
    TCheckBox CheckBox2{this, "CheckBox2"};
    TTimer Timer1{this, "Timer1"};

    void Button2Click(TObject* Sender);
    void FormCreate(TObject* Sender);
    void CheckBox1Click(TObject* Sender);
    void CheckBox2Click(TObject* Sender);
    void RadioGroup1Click(TObject* Sender);
    void Button1Click(TObject* Sender);
    void Timer1Timer(TObject* Sender);

    // Keeps the screen awake from a drill's Start to its end.
    ScreenSaverInhibitor& screenSaver() { return screenSaver_; }

private:
    void wireEvents();
    // The rest of CheckBox2Click once the waiting time is known: bounded, then in force and shown.
    void applyWaitSeconds(qint32 seconds);

    ScreenSaverInhibitor screenSaver_{this};
};

// The main window, set once at start-up and valid until the program ends.
extern TForm1* Form1;
