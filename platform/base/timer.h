#pragma once

#include "platform/base/events.h"

#include <QObject>
#include <QTimer>

// A periodic timer with an interval in milliseconds, an on/off switch and a tick event on the
// GUI thread. Switching it on from off, or setting another interval while it is on, starts a
// fresh countdown; setting what it already has changes nothing.
//
// It keeps a timetable rather than restarting a countdown at every tick: the countdown after a
// tick, and an interval set from inside a tick, count from the moment that tick was due, so
// lateness of a few milliseconds never piles up over a drill. A tick that runs later than that
// (the machine was suspended or stalled) counts from the moment it ran: a step after a stall is
// never shortened, and there is never a burst of catch-up ticks.
class TTimer : public QObject {
    Q_OBJECT

public:
    explicit TTimer(QObject* parent = nullptr, const char* name = "");

    TNotifyEvent OnTimer;

    int interval() const { return interval_; }
    void setInterval(int milliseconds);
    bool enabled() const { return enabled_; }
    void setEnabled(bool on);

    // When the next tick is due, on Clock::now()'s scale; meaningful while enabled.
    qint64 dueTime() const { return due_; }
    // Runs the tick that is due, as the timer does when its time comes. Tests step time with
    // it: set the clock to dueTime(), then call it.
    void fireDueTick();

private:
    static constexpr qint64 kNsPerMs = 1'000'000;

    qint64 countdownBase() const;
    void arm();
    void onWakeUp();

    QTimer wakeUp_;
    int interval_ = 1000;
    bool enabled_ = false;
    bool inTick_ = false;
    qint64 due_ = 0;
    qint64 tickDue_ = 0;
};
