// The drill settings: the problem kind, the problem-count limit and the waiting time. The two
// check boxes ask for their number in the number entry dialog and read it from InputValue once
// the dialog has closed (what follows the dialog is its continuation, which a browser runs only
// when the dialog closes); a running drill goes on ticking behind the dialog meanwhile.

#include "engine/drill_state.h"
#include "platform/runtime/number_conversion.h"
#include "ui/main_window.h"
#include "ui/number_dialog.h"
#include "ui/value1.h"

void TForm1::RadioGroup1Click(TObject*)
{
    ProblemKind = RadioGroup1.itemIndex() + 1;
}

void TForm1::CheckBox1Click(TObject*)
{
    if (CountLimitOn != FlagOff) {
        CountLimitOn = FlagOff;
        return;
    }
    InputMode = InputModeCount;
    Form2->ShowModal([this](int) {
        CountLimit = InputValue;
        if (CountLimit < 1)
            CountLimit = kDefaultCountLimit;
        if (CountLimit > kMaxProblems)
            CountLimit = kMaxProblems;
        SetSize = CountLimit;
        Edit5.assignText(IntToStr(SetSize));
        CountLimitOn = FlagOn;
    });
}

void TForm1::CheckBox2Click(TObject*)
{
    if (!CheckBox2.isChecked()) {
        applyWaitSeconds(kDefaultWaitSeconds);
        return;
    }
    InputMode = InputModeSeconds;
    Form2->ShowModal([this](int) { applyWaitSeconds(InputValue); });
}

void TForm1::applyWaitSeconds(qint32 seconds)
{
    WaitSeconds = seconds;
    if (WaitSeconds < 1)
        WaitSeconds = 1;
    // The longest wait whose milliseconds fit the timer's 32-bit interval.
    if (WaitSeconds > kMaxWaitSeconds)
        WaitSeconds = kMaxWaitSeconds;
    Edit7.assignText(IntToStr(WaitSeconds));
}
