#include "platform/desktop_inhibitor.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QFileInfo>
#include <QThread>
#include <QVariantMap>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

const QString kApplicationName = u"Zelvorin"_s;

const QString kScreenSaverService = u"org.freedesktop.ScreenSaver"_s;
const QString kScreenSaverPath = u"/org/freedesktop/ScreenSaver"_s;

const QString kPortalService = u"org.freedesktop.portal.Desktop"_s;
const QString kPortalPath = u"/org/freedesktop/portal/desktop"_s;
const QString kPortalInhibit = u"org.freedesktop.portal.Inhibit"_s;
const QString kPortalRequest = u"org.freedesktop.portal.Request"_s;
// The portal's flag for "the session must not become idle": screen saver and blanking.
constexpr quint32 kInhibitIdle = 8;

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

// A call that reaches a service only while it runs: the bus never starts one for us.
QDBusMessage call(const QString& service, const QString& path, const QString& interface,
                  const QString& method)
{
    QDBusMessage message = QDBusMessage::createMethodCall(service, path, interface, method);
    message.setAutoStartService(false);
    return message;
}

// Waits for an answer without running the event loop: Qt's D-Bus thread receives it, and at the
// program's end no other event may run. Polled, because a pending call has no timed wait.
bool waitForAnswer(const QDBusPendingCall& pending, const QDeadlineTimer& deadline)
{
    while (!pending.isFinished()) {
        if (deadline.hasExpired())
            return false;
        QThread::usleep(200);
    }
    return true;
}

} // namespace

DesktopInhibitor::DesktopInhibitor(QObject* parent)
    : QObject(parent)
{}

DesktopInhibitor::~DesktopInhibitor()
{
    delete inhibitCall_;
    qDeleteAll(releaseCalls_);
}

void DesktopInhibitor::inhibit(const QString& reason, const QString& window)
{
    wanted_ = true;
    if (hold_ || inhibitCall_)
        return; // the one inhibition is held or on its way
    if (!sessionBusExists()) {
        Q_EMIT failed(u"no session bus"_s);
        return;
    }
    if (!QDBusConnection::sessionBus().isConnected()) {
        Q_EMIT failed(QDBusConnection::sessionBus().lastError().message());
        return;
    }
    reason_ = reason;
    window_ = window;
    ask(Service::ScreenSaver);
}

void DesktopInhibitor::ask(Service service)
{
    QDBusMessage message;
    if (service == Service::ScreenSaver) {
        message = call(kScreenSaverService, kScreenSaverPath, kScreenSaverService, u"Inhibit"_s);
        message << kApplicationName << reason_;
    } else {
        message = call(kPortalService, kPortalPath, kPortalInhibit, u"Inhibit"_s);
        message << window_ << kInhibitIdle << QVariantMap{{u"reason"_s, reason_}};
    }
    asking_ = service;
    inhibitCall_ = new QDBusPendingCallWatcher(QDBusConnection::sessionBus().asyncCall(message), this);
    connect(inhibitCall_, &QDBusPendingCallWatcher::finished, this, &DesktopInhibitor::onInhibitReply);
}

std::optional<DesktopInhibitor::Hold> DesktopInhibitor::holdFrom(QDBusPendingCallWatcher* answer) const
{
    if (asking_ == Service::ScreenSaver) {
        const QDBusPendingReply<quint32> reply = *answer;
        if (reply.isError())
            return std::nullopt;
        return Hold{Service::ScreenSaver, reply.value(), {}};
    }
    const QDBusPendingReply<QDBusObjectPath> reply = *answer;
    if (reply.isError())
        return std::nullopt;
    return Hold{Service::Portal, 0, reply.value().path()};
}

void DesktopInhibitor::onInhibitReply(QDBusPendingCallWatcher* answer)
{
    inhibitCall_ = nullptr;
    answer->deleteLater();
    const std::optional<Hold> hold = holdFrom(answer);
    if (!wanted_) {
        if (hold)
            sendRelease(*hold);
        return;
    }
    if (hold) {
        hold_ = hold;
    } else if (asking_ == Service::ScreenSaver) {
        ask(Service::Portal); // no screen saver service here, or it refused: try the portal
    } else {
        Q_EMIT failed(answer->error().message());
    }
}

void DesktopInhibitor::release()
{
    wanted_ = false;
    if (hold_) {
        sendRelease(*hold_);
        hold_.reset();
    }
}

void DesktopInhibitor::sendRelease(const Hold& hold, int timeoutMs)
{
    QDBusMessage message;
    if (hold.service == Service::ScreenSaver) {
        message = call(kScreenSaverService, kScreenSaverPath, kScreenSaverService, u"UnInhibit"_s);
        message << hold.cookie;
    } else {
        message = call(kPortalService, hold.request, kPortalRequest, u"Close"_s);
    }
    auto* watcher =
        new QDBusPendingCallWatcher(QDBusConnection::sessionBus().asyncCall(message, timeoutMs), this);
    releaseCalls_.append(watcher);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* w) {
        releaseCalls_.removeOne(w);
        w->deleteLater();
    });
}

void DesktopInhibitor::shutdown(const QDeadlineTimer& deadline)
{
    wanted_ = false;
    if (!QCoreApplication::instance()) {
        // Qt's D-Bus thread is gone with the application: nothing can be sent any more.
        hold_.reset();
        return;
    }
    // A message that is only queued is lost when the process ends right after, so the end
    // waits for the services' answers, briefly. A refusal is not taken to the portal now.
    if (inhibitCall_) {
        if (waitForAnswer(*inhibitCall_, deadline))
            hold_ = holdFrom(inhibitCall_);
        else
            Q_EMIT failed(u"no answer to Inhibit before the end"_s);
        delete inhibitCall_;
        inhibitCall_ = nullptr;
    }
    if (hold_) {
        sendRelease(*hold_, std::max(1, int(deadline.remainingTime())));
        hold_.reset();
    }
    bool answered = true;
    for (QDBusPendingCallWatcher* pending : std::as_const(releaseCalls_))
        answered = waitForAnswer(*pending, deadline) && answered;
    if (!answered)
        Q_EMIT failed(u"the release was not confirmed before the end"_s);
    qDeleteAll(releaseCalls_);
    releaseCalls_.clear();
}
