#include "platform/desktop/desktop_inhibitor.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QFileInfo>
#include <QThread>

#include <algorithm>
#include <limits>

using namespace Qt::StringLiterals;

namespace {

const QString kApplicationName = u"Zelvorin"_s;

const QString kScreenSaverService = u"org.freedesktop.ScreenSaver"_s;
const QString kScreenSaverPath = u"/org/freedesktop/ScreenSaver"_s;

const QString kPortalService = u"org.freedesktop.portal.Desktop"_s;
const QString kPortalPath = u"/org/freedesktop/portal/desktop"_s;
const QString kPortalInhibit = u"org.freedesktop.portal.Inhibit"_s;
const QString kPortalRequest = u"org.freedesktop.portal.Request"_s;
const QString kPortalResponse = u"Response"_s;
// The portal's flag for "the session must not become idle": screen saver and blanking.
constexpr quint32 kInhibitIdle = 8;

// libdbus's "no time-out" for an Inhibit call. The call is given up after kAnswerWaitMs; it
// stays open so that a late answer still arrives to be given back, where Qt would drop it after
// a time-out of the call's own. A service that goes away ends it with an error from the bus.
constexpr int kNoTimeout = std::numeric_limits<int>::max();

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

// The receiver of the portal's Response signals.
const char* responseSlot()
{
    return SLOT(onPortalResponse(uint, QVariantMap, QDBusMessage));
}

// A token for the portal's next request; unique for the program's one session-bus connection.
QString nextHandleToken()
{
    static quint32 requests = 0;
    return u"zelvorin%1"_s.arg(++requests);
}

// The path the portal gives the request named `token`: below its own path, after the caller's
// unique bus name without its ':' and with '_' for '.'.
QString portalRequestPath(const QString& token)
{
    QString sender = QDBusConnection::sessionBus().baseService().mid(1);
    sender.replace(u'.', u'_');
    return kPortalPath + u"/request/"_s + sender + u'/' + token;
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

int remainingMs(const QDeadlineTimer& deadline)
{
    return std::max(1, int(deadline.remainingTime()));
}

} // namespace

DesktopInhibitor::DesktopInhibitor(QObject* parent)
    : QObject(parent)
{
    answerTimer_.setSingleShot(true);
    answerTimer_.setInterval(kAnswerWaitMs);
    connect(&answerTimer_, &QTimer::timeout, this, &DesktopInhibitor::onAnswerTimedOut);
}

DesktopInhibitor::~DesktopInhibitor()
{
    if (ask_) {
        delete ask_->call;
        delete ask_->ownerCall;
    }
    qDeleteAll(lateCalls_.keyBegin(), lateCalls_.keyEnd());
    qDeleteAll(releaseCalls_);
}

void DesktopInhibitor::inhibit(const QString& reason, const QString& window)
{
    wanted_ = true;
    if (hold_ || ask_)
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
    ask_.emplace();
    ask_->service = service;
    QDBusMessage message;
    if (service == Service::ScreenSaver) {
        message = call(kScreenSaverService, kScreenSaverPath, kScreenSaverService, u"Inhibit"_s);
        message << kApplicationName << reason_;
    } else {
        // Listens where the request will be before asking, so that its Response, which may
        // come before the reply, is never missed.
        const QString token = nextHandleToken();
        listenForResponse(portalRequestPath(token));
        askPortalOwner();
        message = call(kPortalService, kPortalPath, kPortalInhibit, u"Inhibit"_s);
        message << window_ << kInhibitIdle << QVariantMap{{u"handle_token"_s, token}, {u"reason"_s, reason_}};
    }
    ask_->call =
        new QDBusPendingCallWatcher(QDBusConnection::sessionBus().asyncCall(message, kNoTimeout), this);
    connect(ask_->call, &QDBusPendingCallWatcher::finished, this, &DesktopInhibitor::onInhibitReply);
    answerTimer_.start();
}

// From any sender: naming the portal's service would make Qt look up its owner with a blocking
// call. settlePortal() takes a Response only from the portal that answered the call instead.
void DesktopInhibitor::listenForResponse(const QString& request)
{
    QDBusConnection::sessionBus().connect(QString(), request, kPortalRequest, kPortalResponse, this,
                                          responseSlot());
    ask_->requests.append(request);
}

// Which connection owns the portal's name when the Inhibit call right after is routed: the bus
// answers one client's calls in order. The reply itself does not say who sent it with every Qt.
void DesktopInhibitor::askPortalOwner()
{
    QDBusMessage message = QDBusMessage::createMethodCall(
        u"org.freedesktop.DBus"_s, u"/org/freedesktop/DBus"_s, u"org.freedesktop.DBus"_s, u"GetNameOwner"_s);
    message << kPortalService;
    ask_->ownerCall = new QDBusPendingCallWatcher(QDBusConnection::sessionBus().asyncCall(message), this);
    connect(ask_->ownerCall, &QDBusPendingCallWatcher::finished, this,
            [this](QDBusPendingCallWatcher* answer) {
                answer->deleteLater();
                ask_->ownerCall = nullptr;
                const QDBusPendingReply<QString> owner = *answer;
                ask_->portal = owner.isError() ? QString() : owner.value();
                settlePortal();
            });
}

std::optional<DesktopInhibitor::Grant> DesktopInhibitor::grantFrom(const QDBusPendingCall& answer,
                                                                   Service service)
{
    if (service == Service::ScreenSaver) {
        const QDBusPendingReply<quint32> reply = answer;
        if (reply.isError())
            return std::nullopt;
        return Grant{Service::ScreenSaver, reply.value(), {}};
    }
    const QDBusPendingReply<QDBusObjectPath> reply = answer;
    if (reply.isError())
        return std::nullopt;
    return Grant{Service::Portal, 0, reply.value().path()};
}

void DesktopInhibitor::onInhibitReply(QDBusPendingCallWatcher* answer)
{
    answer->deleteLater();
    ask_->call = nullptr;
    const Service service = ask_->service;
    const std::optional<Grant> grant = grantFrom(*answer, service);
    if (!grant) {
        endAsk();
        if (!wanted_)
            return;
        if (service == Service::ScreenSaver)
            ask(Service::Portal); // no screen saver service here, or it refused: try the portal
        else
            Q_EMIT failed(answer->error().message());
    } else if (service == Service::ScreenSaver || !wanted_) {
        endAsk();
        keep(*grant);
    } else {
        // The portal's reply is only the request's handle; its Response tells whether it holds.
        ask_->handedOut = grant;
        if (!ask_->requests.contains(grant->request))
            listenForResponse(grant->request); // an older portal names its requests itself
        settlePortal();
    }
}

void DesktopInhibitor::onPortalResponse(uint response, const QVariantMap&, const QDBusMessage& signal)
{
    if (!ask_ || !ask_->requests.contains(signal.path()))
        return;
    ask_->response = response;
    ask_->responder = signal.service();
    settlePortal();
}

void DesktopInhibitor::settlePortal()
{
    if (!ask_->handedOut || !ask_->response || !ask_->portal)
        return; // the reply, the Response or the owner is still to come
    if (ask_->responder.isEmpty() || ask_->responder != *ask_->portal) {
        ask_->response.reset(); // not the portal's own
        return;
    }
    const Grant grant = *ask_->handedOut;
    const uint response = *ask_->response;
    endAsk();
    if (response == 0)
        keep(grant);
    else if (wanted_)
        Q_EMIT failed(u"the portal refused to inhibit (response %1)"_s.arg(response));
}

void DesktopInhibitor::onAnswerTimedOut()
{
    const Service service = ask_->service;
    if (ask_->call)
        giveUp(ask_->call, service);
    else if (ask_->handedOut)
        sendRelease(*ask_->handedOut); // a portal request that may yet be granted
    endAsk();
    if (!wanted_)
        return;
    if (service == Service::ScreenSaver)
        ask(Service::Portal);
    else
        Q_EMIT failed(u"the portal did not answer within %1 ms"_s.arg(kAnswerWaitMs));
}

void DesktopInhibitor::giveUp(QDBusPendingCallWatcher* call, Service service)
{
    disconnect(call, nullptr, this, nullptr);
    lateCalls_.insert(call, service);
    connect(call, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* late) {
        late->deleteLater();
        if (const std::optional<Grant> grant = grantFrom(*late, lateCalls_.take(late)))
            sendRelease(*grant);
    });
}

void DesktopInhibitor::endAsk()
{
    answerTimer_.stop();
    delete ask_->ownerCall;
    for (const QString& request : std::as_const(ask_->requests))
        QDBusConnection::sessionBus().disconnect(QString(), request, kPortalRequest, kPortalResponse, this,
                                                 responseSlot());
    ask_.reset();
}

void DesktopInhibitor::keep(const Grant& grant)
{
    if (wanted_)
        hold_ = grant;
    else
        sendRelease(grant);
}

void DesktopInhibitor::release()
{
    wanted_ = false;
    if (hold_) {
        sendRelease(*hold_);
        hold_.reset();
    }
    if (ask_ && ask_->handedOut) {
        sendRelease(*ask_->handedOut); // closes the portal's request before its Response
        endAsk();
    }
}

void DesktopInhibitor::sendRelease(const Grant& grant, int timeoutMs)
{
    QDBusMessage message;
    if (grant.service == Service::ScreenSaver) {
        message = call(kScreenSaverService, kScreenSaverPath, kScreenSaverService, u"UnInhibit"_s);
        message << grant.cookie;
    } else {
        message = call(kPortalService, grant.request, kPortalRequest, u"Close"_s);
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
    if (ask_) {
        if (ask_->call)
            giveUp(ask_->call, ask_->service);
        else if (ask_->handedOut)
            sendRelease(*ask_->handedOut, remainingMs(deadline));
        endAsk();
    }
    if (hold_) {
        sendRelease(*hold_, remainingMs(deadline));
        hold_.reset();
    }
    bool answered = true;
    for (auto late = lateCalls_.cbegin(); late != lateCalls_.cend(); ++late) {
        if (!waitForAnswer(*late.key(), deadline))
            answered = false;
        else if (const std::optional<Grant> grant = grantFrom(*late.key(), late.value()))
            sendRelease(*grant, remainingMs(deadline));
    }
    if (!answered)
        Q_EMIT failed(u"no answer to Inhibit before the end"_s);
    qDeleteAll(lateCalls_.keyBegin(), lateCalls_.keyEnd());
    lateCalls_.clear();

    answered = true;
    for (QDBusPendingCallWatcher* pending : std::as_const(releaseCalls_))
        answered = waitForAnswer(*pending, deadline) && answered;
    if (!answered)
        Q_EMIT failed(u"the release was not confirmed before the end"_s);
    qDeleteAll(releaseCalls_);
    releaseCalls_.clear();
}
