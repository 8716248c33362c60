#pragma once

#include <QString>

#include <array>

// The drill state: the process-wide values that the drill engine and both windows share. One
// instance of each for the whole run, starting from zeroed storage; FormCreate assigns the
// defaults (assignDrillDefaults). Texts are UTF-16; counters, settings, phases and flags are
// 32-bit signed integers; the numbers of a problem set are doubles.

// One problem. For division Left is the dividend, Right the divisor and Answer the quotient.
// An empty slot holds -1.0 in all three fields; a filled one never holds a negative number.
struct ProblemRec {
    double Left = 0.0;
    double Right = 0.0;
    double Answer = 0.0;

    bool isEmpty() const { return Answer < 0.0; }
};

// The fixed storage of a problem set: 100 slots numbered 1 to 100, as the drill counts them.
class ProblemSlots {
public:
    static constexpr qint32 kCount = 100;

    ProblemRec& operator[](qint32 number)
    {
        Q_ASSERT(number >= 1 && number <= kCount);
        return slots_[static_cast<std::size_t>(number - 1)];
    }
    const ProblemRec& operator[](qint32 number) const
    {
        Q_ASSERT(number >= 1 && number <= kCount);
        return slots_[static_cast<std::size_t>(number - 1)];
    }

    // True when `number` names a slot that holds a problem.
    bool holds(qint32 number) const { return number >= 1 && number <= kCount && !(*this)[number].isEmpty(); }

    void clear() { slots_.fill(ProblemRec{-1.0, -1.0, -1.0}); }

private:
    std::array<ProblemRec, kCount> slots_{};
};

// Flags hold -1 when on and 0 when off; readers test for exactly these values.
constexpr qint32 FlagOn = -1;
constexpr qint32 FlagOff = 0;

// The phases of the drill sequencer (DrillPhase).
constexpr qint32 PhaseIdle = 0;          // no drill runs; the timer is off
constexpr qint32 PhaseProblemShown = -1; // a problem is up, its answer pending
constexpr qint32 PhaseAnswerShown = -2;  // an answer is up, the next problem pending

// The settings' defaults, which FormCreate assigns and unticking a setting brings back.
constexpr qint32 kDefaultWaitSeconds = 3;
constexpr qint32 kDefaultCountLimit = 10;
// The most problems a drill can run through: the slots of a set, the limit's upper bound.
constexpr qint32 kMaxProblems = ProblemSlots::kCount;

// The highest waiting time whose milliseconds fit a signed 32-bit count.
constexpr qint32 kMaxWaitSeconds = 2147483;

extern qint32 SetSize;      // problems in the running drill, 1..100
extern qint32 WaitSeconds;  // seconds a problem stays up before its answer, 1..kMaxWaitSeconds
extern qint32 ProblemKind;  // the chosen kind, 1..9
extern qint32 CountLimitOn; // FlagOn or FlagOff
extern qint32 CountLimit;   // the problem count chosen by the user, 1..100
extern qint32 DrillPhase;   // PhaseIdle, PhaseProblemShown or PhaseAnswerShown
extern qint32 ProblemNo;    // number of the problem on screen, 0..101
extern ProblemSlots Problems;
extern QString OperatorSign; // "＋", "－", "×" or "÷"
extern QString DisplayText;  // where TrimZeros and AlignRight4 leave their result

// WaitSeconds as the timer takes it; kMaxWaitSeconds keeps it within range.
inline int waitMilliseconds()
{
    return WaitSeconds * 1000;
}

// The kind the current set was built for. A drill keeps showing its set by that kind's display
// rule even when another kind is chosen meanwhile; the new choice applies from the next Start.
extern qint32 drillKind;

// Assigns the defaults, in this order: SetSize 100, WaitSeconds 3, ProblemKind 1,
// CountLimitOn off, CountLimit 10, DrillPhase idle. Nothing else is touched.
void assignDrillDefaults();

// Puts every value back to its start value (zeroed storage, empty texts). For tests.
void resetDrillState();
