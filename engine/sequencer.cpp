// The drill sequencer: Start builds a fresh set and shows problem 1; then each tick of Timer1
// shows the answer after the waiting time, or, 2 seconds later, clears it and shows the next
// problem, until the answer of problem SetSize has been shown with the end message.

#include "engine/sequencer.h"

#include "engine/drill_state.h"
#include "engine/number_text.h"
#include "engine/problem_set.h"
#include "platform/runtime/number_conversion.h"
#include "ui/main_window.h"

using namespace Qt::StringLiterals;

namespace {

constexpr int kAnswerShownMs = 2000;

} // namespace

void TForm1::Button1Click(TObject*)
{
    MakeProblemSet(ProblemKind);
    drillKind = ProblemKind;
    Edit8.assignText(u"じかんまでにかんがえて、口でいってね"_s);
    if (CountLimitOn == FlagOn && CountLimit < SetSize)
        SetSize = CountLimit;
    Edit5.assignText(IntToStr(SetSize));
    Edit3.assignText(QString());
    // Nobody touches the computer during a drill; the screen must not blank meanwhile. Asked
    // before the countdown of problem 1 starts: the first request may wait for the desktop (the
    // session bus's connection, the display server's answer), and that wait must not come off
    // the problem's time.
    screenSaver_.inhibit(u"ドリルの れんしゅうちゅう"_s, this);
    Timer1.setEnabled(false);
    Timer1.setEnabled(true);
    ShowProblem();
}

void ShowProblem()
{
    const ProblemRec& problem = Problems[ProblemNo];
    Form1->Edit1.assignText(firstOperandText(problem.Left, drillKind));
    Form1->Edit2.assignText(secondOperandText(problem.Right, drillKind));
    Form1->Edit4.assignText(OperatorSign);
    Form1->Edit6.assignText(IntToStr(ProblemNo));
    DrillPhase = PhaseProblemShown;
    Form1->Timer1.setInterval(waitMilliseconds());
}

void TForm1::Timer1Timer(TObject*)
{
    switch (DrillPhase) {
    case PhaseProblemShown:
        Edit3.assignText(answerText(Problems[ProblemNo].Answer, drillKind));
        ++ProblemNo;
        // The drill also ends after the last problem its set holds, should the count limit
        // have been raised above the set during the drill.
        if (ProblemNo > SetSize || !Problems.holds(ProblemNo)) {
            Edit8.assignText(u"ぜんぶ　おしまいです。"_s);
            DrillPhase = PhaseIdle;
            Timer1.setEnabled(false);
            screenSaver_.release();
        } else {
            DrillPhase = PhaseAnswerShown;
            Timer1.setInterval(kAnswerShownMs);
        }
        break;
    case PhaseAnswerShown:
        Edit3.assignText(QString());
        ShowProblem();
        break;
    default:
        break;
    }
}
