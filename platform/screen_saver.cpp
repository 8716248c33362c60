#include "platform/screen_saver.h"

#include <QCoreApplication>
#include <QLoggingCategory>

#include <algorithm>

#ifdef Q_OS_WIN
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#else
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDeadlineTimer>
#include <QFileInfo>
#include <QThread>
#endif

using namespace Qt::StringLiterals;

namespace {

// Debug only: a computer without a screen saver service is nothing to report.
Q_LOGGING_CATEGORY(lcScreenSaver, "zelvorin.screensaver", QtInfoMsg)

} // namespace

ScreenSaverInhibitor::ScreenSaverInhibitor(QObject* parent)
    : QObject(parent)
{
    if (auto* app = QCoreApplication::instance())
        connect(app, &QCoreApplication::aboutToQuit, this, &ScreenSaverInhibitor::shutdown);
}

ScreenSaverInhibitor::~ScreenSaverInhibitor()
{
    shutdown();
}

void ScreenSaverInhibitor::setUnavailable(const QString& why)
{
    state_ = State::Unavailable;
    note(why);
}

// One line at most: a missing service stays missing, and a drill asks at every start.
void ScreenSaverInhibitor::note(const QString& what)
{
    if (!noted_) {
        noted_ = true;
        qCDebug(lcScreenSaver).noquote() << "the screen may blank:" << what;
    }
}

#ifdef Q_OS_WIN

// The execution state belongs to the thread that sets it, here the GUI thread; ES_CONTINUOUS
// keeps it until it is set again.
void ScreenSaverInhibitor::inhibit(const QString&)
{
    wanted_ = true;
    if (state_ == State::Held)
        return;
    if (SetThreadExecutionState(ES_CONTINUOUS | ES_DISPLAY_REQUIRED) != 0)
        state_ = State::Held;
    else
        setUnavailable(u"SetThreadExecutionState failed"_s);
}

void ScreenSaverInhibitor::release()
{
    wanted_ = false;
    if (state_ == State::Held)
        SetThreadExecutionState(ES_CONTINUOUS);
    state_ = State::Released;
}

void ScreenSaverInhibitor::shutdown()
{
    release();
}

bool ScreenSaverInhibitor::busy() const
{
    return false;
}

#else

namespace {

const QString kService = u"org.freedesktop.ScreenSaver"_s;
const QString kPath = u"/org/freedesktop/ScreenSaver"_s;
const QString kInterface = u"org.freedesktop.ScreenSaver"_s;
const QString kApplicationName = u"Zelvorin"_s;

// Whether a session bus can be reached without starting one. With neither an address nor the
// per-user socket, libdbus falls back to autolaunching a bus daemon of its own, which would
// outlive the program and help nobody; so the bus is only touched where one exists already.
bool sessionBusExists()
{
    static const bool exists = [] {
        if (!qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"))
            return true;
        const QString runtimeDir = qEnvironmentVariable("XDG_RUNTIME_DIR");
        return !runtimeDir.isEmpty() && QFileInfo::exists(runtimeDir + u"/bus"_s);
    }();
    return exists;
}

// Waits for an answer without running the event loop: Qt's D-Bus thread receives it, and at the
// program's end no other event may run. Polled, because a pending call has no timed wait.
bool waitForAnswer(const QDBusPendingCall& call, const QDeadlineTimer& deadline)
{
    while (!call.isFinished()) {
        if (deadline.hasExpired())
            return false;
        QThread::usleep(200);
    }
    return true;
}

} // namespace

void ScreenSaverInhibitor::inhibit(const QString& reason)
{
    wanted_ = true;
    if (cookie_ || inhibitCall_)
        return; // the one inhibition is held or on its way
    if (!sessionBusExists()) {
        setUnavailable(u"no session bus"_s);
        return;
    }
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        setUnavailable(bus.lastError().message());
        return;
    }
    QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, kInterface, u"Inhibit"_s);
    call << kApplicationName << reason;
    inhibitCall_ = new QDBusPendingCallWatcher(bus.asyncCall(call), this);
    connect(inhibitCall_, &QDBusPendingCallWatcher::finished, this, &ScreenSaverInhibitor::onInhibitReply);
    state_ = State::Pending;
}

void ScreenSaverInhibitor::onInhibitReply(QDBusPendingCallWatcher* call)
{
    inhibitCall_ = nullptr;
    call->deleteLater();
    const QDBusPendingReply<quint32> reply = *call;
    if (reply.isError()) {
        if (wanted_)
            setUnavailable(reply.error().message());
        else
            state_ = State::Released;
        return;
    }
    if (wanted_) {
        cookie_ = reply.value();
        state_ = State::Held;
    } else {
        sendUnInhibit(reply.value());
        state_ = State::Released;
    }
}

void ScreenSaverInhibitor::release()
{
    wanted_ = false;
    if (cookie_) {
        sendUnInhibit(*cookie_);
        cookie_.reset();
    }
    if (!inhibitCall_)
        state_ = State::Released;
}

void ScreenSaverInhibitor::sendUnInhibit(quint32 cookie, int timeoutMs)
{
    QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, kInterface, u"UnInhibit"_s);
    call << cookie;
    auto* watcher =
        new QDBusPendingCallWatcher(QDBusConnection::sessionBus().asyncCall(call, timeoutMs), this);
    unInhibitCalls_.append(watcher);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* w) {
        unInhibitCalls_.removeOne(w);
        w->deleteLater();
    });
}

void ScreenSaverInhibitor::shutdown()
{
    wanted_ = false;
    if (!QCoreApplication::instance()) {
        // Qt's D-Bus thread is gone with the application: nothing can be sent any more.
        cookie_.reset();
        state_ = State::Released;
        return;
    }
    // A message that is only queued is lost when the process ends right after, so the end
    // waits for the service's answers, briefly.
    const QDeadlineTimer deadline(kShutdownWaitMs);
    if (inhibitCall_) {
        if (waitForAnswer(*inhibitCall_, deadline)) {
            const QDBusPendingReply<quint32> reply = *inhibitCall_;
            if (!reply.isError())
                cookie_ = reply.value();
        } else {
            note(u"no answer to Inhibit before the end"_s);
        }
        delete inhibitCall_;
        inhibitCall_ = nullptr;
    }
    if (cookie_) {
        sendUnInhibit(*cookie_, std::max(1, int(deadline.remainingTime())));
        cookie_.reset();
    }
    bool answered = true;
    for (QDBusPendingCallWatcher* call : std::as_const(unInhibitCalls_))
        answered = waitForAnswer(*call, deadline) && answered;
    if (!answered)
        note(u"the release was not confirmed before the end"_s);
    qDeleteAll(unInhibitCalls_);
    unInhibitCalls_.clear();
    state_ = State::Released;
}

bool ScreenSaverInhibitor::busy() const
{
    return inhibitCall_ != nullptr || !unInhibitCalls_.isEmpty();
}

#endif
