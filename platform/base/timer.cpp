#include "platform/base/timer.h"

#include "platform/runtime/clock.h"

#include <algorithm>
#include <limits>

namespace {

// Waits longer than this are split: a first wake-up shortly before the due time, then a short
// final wait. The kernel lets a wait run late by 0.1 % of its length; a short final wait keeps
// that well under a millisecond.
constexpr qint64 kFinalWaitMs = 20;

// A tick later than this (about a frame) ran after a stall: the machine froze, swapped or was
// suspended. The next countdown then starts when the tick actually ran, so that the step it
// shows is never cut short. Smaller lateness keeps the timetable, so it never piles up.
constexpr qint64 kStallMs = 20;

} // namespace

TTimer::TTimer(QObject* parent, const char* name)
    : QObject(parent)
{
    setObjectName(QLatin1StringView(name));
    wakeUp_.setSingleShot(true);
    wakeUp_.setTimerType(Qt::PreciseTimer);
    connect(&wakeUp_, &QTimer::timeout, this, &TTimer::onWakeUp);
}

qint64 TTimer::countdownBase() const
{
    return inTick_ ? tickDue_ : Clock::now();
}

void TTimer::setInterval(int milliseconds)
{
    if (milliseconds == interval_)
        return;
    interval_ = milliseconds;
    if (enabled_) {
        due_ = countdownBase() + qint64{interval_} * kNsPerMs;
        arm();
    }
}

void TTimer::setEnabled(bool on)
{
    if (on == enabled_)
        return;
    enabled_ = on;
    if (on) {
        due_ = countdownBase() + qint64{interval_} * kNsPerMs;
        arm();
    } else {
        wakeUp_.stop();
    }
}

void TTimer::arm()
{
    wakeUp_.stop();
    if (!enabled_ || interval_ <= 0 || inTick_)
        return; // an interval of 0 never ticks; a tick re-arms when its handler is done
    const qint64 leftNs = due_ - Clock::now();
    qint64 waitMs = leftNs <= 0 ? 0 : (leftNs + kNsPerMs - 1) / kNsPerMs; // never early
    if (waitMs > 2 * kFinalWaitMs)
        waitMs -= kFinalWaitMs;
    wakeUp_.start(static_cast<int>(std::min<qint64>(waitMs, std::numeric_limits<int>::max())));
}

void TTimer::onWakeUp()
{
    if (!enabled_)
        return;
    if (Clock::now() < due_) {
        arm(); // the first of a split wait, or an early wake-up
        return;
    }
    fireDueTick();
}

void TTimer::fireDueTick()
{
    if (!enabled_ || interval_ <= 0)
        return;
    const qint64 ranAt = Clock::now();
    tickDue_ = ranAt - due_ > kStallMs * kNsPerMs ? ranAt : due_;
    due_ = tickDue_ + qint64{interval_} * kNsPerMs;
    inTick_ = true;
    raiseEvent(OnTimer, this);
    inTick_ = false;
    if (!enabled_)
        return;
    const qint64 now = Clock::now();
    if (due_ <= now)
        due_ = now + qint64{interval_} * kNsPerMs;
    arm();
}
