/*
 * Gives the shared drill values their single storage, zero or empty at first, with one function to
 * assign the defaults and one to wipe everything.
 */
#include "engine/drill_state.h"

qint32 SetSize = 0;
qint32 WaitSeconds = 0;
qint32 ProblemKind = 0;
qint32 CountLimitOn = 0;
qint32 CountLimit = 0;
qint32 DrillPhase = 0;
qint32 ProblemNo = 0;
ProblemSlots Problems;
QString OperatorSign;
QString DisplayText;
qint32 drillKind = 0;

void assignDrillDefaults()
{
    SetSize = kMaxProblems;
    WaitSeconds = kDefaultWaitSeconds;
    ProblemKind = 1;
    CountLimitOn = FlagOff;
    CountLimit = kDefaultCountLimit;
    DrillPhase = PhaseIdle;
}

void resetDrillState()
{
    SetSize = WaitSeconds = ProblemKind = CountLimitOn = CountLimit = DrillPhase = ProblemNo = 0;
    // Fresh slots hold 0.0, unlike clear(), which writes the -1.0 that marks them empty.
    Problems = ProblemSlots{};
    OperatorSign.clear();
    DisplayText.clear();
    drillKind = 0;
}
