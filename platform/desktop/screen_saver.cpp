/*
 * Forwards each request to keep the screen on to all the platform's ways and sums up their answers
 * as one state. wanted_ holds the caller's last wish, while the ways track their own holds.
 * Shutdown runs at aboutToQuit and again from the destructor, so each way must bear it twice.
 */
#include "platform/desktop/screen_saver.h"

#include "platform/desktop/screen_hold.h"

#include <QCoreApplication>
#include <QLoggingCategory>

#include <utility>

namespace {

Q_LOGGING_CATEGORY(lcScreenSaver, "zelvorin.screensaver", QtInfoMsg)

} // namespace

ScreenSaverInhibitor::ScreenSaverInhibitor(QObject* parent)
    : QObject(parent)
    , ways_(platformScreenHolds())
{
    if (auto* app = QCoreApplication::instance())
        connect(app, &QCoreApplication::aboutToQuit, this, &ScreenSaverInhibitor::shutdown);
    // One line at most for each way: a missing service stays missing, and a drill asks at every
    // start.
    for (const auto& way : ways_) {
        // The raw pointer stays valid because the way itself owns this callback.
        way->onRefused([way = way.get(), noted = false](const QString& why) mutable {
            if (std::exchange(noted, true))
                return;
            if (way->refusalWorthTelling())
                qCInfo(lcScreenSaver).noquote() << "not held through the" << way->name() << "--" << why;
            else
                qCDebug(lcScreenSaver).noquote() << "not held through the" << way->name() << "--" << why;
        });
    }
}

ScreenSaverInhibitor::~ScreenSaverInhibitor()
{
    shutdown();
}

void ScreenSaverInhibitor::inhibit(const QString& reason, const QObject* window)
{
    wanted_ = true;
    for (const auto& way : ways_)
        way->hold(reason, window);
}

void ScreenSaverInhibitor::release()
{
    wanted_ = false;
    for (const auto& way : ways_)
        way->release();
}

void ScreenSaverInhibitor::shutdown()
{
    wanted_ = false;
    // All ways share one deadline, so time spent waiting on one is lost to those after it.
    const QDeadlineTimer deadline(kShutdownWaitMs);
    for (const auto& way : ways_)
        way->shutdown(deadline);
}

ScreenSaverInhibitor::State ScreenSaverInhibitor::state() const
{
    if (!wanted_)
        return State::Released;
    bool asking = false;
    for (const auto& way : ways_) {
        // One hold is enough, even while another way is pending or has refused.
        if (way->holds())
            return State::Held;
        asking = asking || way->asking();
    }
    return asking ? State::Pending : State::Unavailable;
}

bool ScreenSaverInhibitor::busy() const
{
    // Does not look at wanted_: after a release, answers may still be due.
    for (const auto& way : ways_) {
        if (way->busy())
            return true;
    }
    return false;
}
