#include "platform/desktop/desktop_inhibitor.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusServiceWatcher>
#include <QFileInfo>
#include <QGuiApplication>
#include <QThread>
#include <QWidget>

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

// The portal's name for a parent window: "x11:" and the window's id in hexadecimal. Wayland
// would need an exported handle, which Qt does not give; an empty name is allowed there.
QString portalWindowName(const QObject* form)
{
    const auto* window = qobject_cast<const QWidget*>(form);
    if (!window || QGuiApplication::platformName() != u"xcb"_s)
        return QString();
    return u"x11:"_s + QString::number(window->window()->winId(), 16);
}

} // namespace

DesktopInhibitor::DesktopInhibitor(QObject* parent)
    : QObject(parent)
{
    answerTimer_.setSingleShot(true);
    answerTimer_.setInterval(kAnswerWaitMs);
    connect(&answerTimer_, &QTimer::timeout, this, &DesktopInhibitor::onAnswerTimedOut);
    connect(this, &DesktopInhibitor::failed, this, [this](const QString& why) { refuse(why); });
}

void DesktopInhibitor::hold(const QString& reason, const QObject* window)
{
    inhibit(reason, portalWindowName(window));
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
    followOwners();
    ask(Service::ScreenSaver);
}

// From the first request to the program's end. Watching the bus's own signal costs no call.
void DesktopInhibitor::followOwners()
{
    if (owners_)
        return;
    owners_ = new QDBusServiceWatcher(this);
    owners_->setConnection(QDBusConnection::sessionBus());
    owners_->setWatchMode(QDBusServiceWatcher::WatchForOwnerChange);
    owners_->setWatchedServices({kScreenSaverService, kPortalService});
    connect(owners_, &QDBusServiceWatcher::serviceOwnerChanged, this, &DesktopInhibitor::onOwnerChanged);
}

void DesktopInhibitor::onOwnerChanged(const QString& name, const QString& oldOwner, const QString& newOwner)
{
    const Service service = name == kScreenSaverService ? Service::ScreenSaver : Service::Portal;
    const auto ownedBy = [&](Service of, const QString& owner) {
        return of == service && !oldOwner.isEmpty() && owner == oldOwner;
    };
    for (LateCall& late : lateCalls_) {
        if (ownedBy(late.service, late.owner))
            late.mayHold = false; // no longer the service's
    }
    if (hold_ && ownedBy(hold_->service, hold_->owner)) {
        // The inhibition ends with its owner's hold on the name. Should that program run on
        // without the name, it still has the inhibition to give back.
        sendRelease(*hold_);
        hold_.reset();
    } else if (ask_ && ownedBy(ask_->service, ask_->owner)) {
        abandonAsk(); // the owner asked is gone, or no longer the service's
    } else if (newOwner.isEmpty() || hold_) {
        return;
    } else if (ask_) {
        // A service came while a request is on its way: the portal is reached in its turn, but
        // the desktop's screen saver, which comes first, only when it is asked anew.
        if (service != Service::ScreenSaver || ask_->service != Service::Portal)
            return;
        abandonAsk();
    }
    if (wanted_)
        ask(Service::ScreenSaver);
}

// Asks the bus who owns the service's name, then that owner, so that whatever is granted is
// known to come from that one connection.
void DesktopInhibitor::ask(Service service)
{
    ask_.emplace();
    ask_->service = service;
    QDBusMessage message = QDBusMessage::createMethodCall(
        u"org.freedesktop.DBus"_s, u"/org/freedesktop/DBus"_s, u"org.freedesktop.DBus"_s, u"GetNameOwner"_s);
    message << (service == Service::ScreenSaver ? kScreenSaverService : kPortalService);
    ask_->ownerCall = new QDBusPendingCallWatcher(QDBusConnection::sessionBus().asyncCall(message), this);
    connect(ask_->ownerCall, &QDBusPendingCallWatcher::finished, this, &DesktopInhibitor::onOwnerAnswer);
    answerTimer_.start();
}

void DesktopInhibitor::onOwnerAnswer(QDBusPendingCallWatcher* answer)
{
    answer->deleteLater();
    ask_->ownerCall = nullptr;
    const QDBusPendingReply<QString> owner = *answer;
    if (!wanted_) {
        endAsk(); // released before anything was asked
    } else if (owner.isError()) {
        const Service service = ask_->service;
        endAsk();
        askNext(service, owner.error().message()); // nobody offers it
    } else {
        ask_->owner = owner.value();
        sendInhibit();
    }
}

void DesktopInhibitor::sendInhibit()
{
    QDBusMessage message;
    if (ask_->service == Service::ScreenSaver) {
        message = call(ask_->owner, kScreenSaverPath, kScreenSaverService, u"Inhibit"_s);
        message << kApplicationName << reason_;
    } else {
        // Listens where the request will be before asking, so that its Response, which may
        // come before the reply, is never missed.
        const QString token = nextHandleToken();
        listenForResponse(portalRequestPath(token));
        message = call(ask_->owner, kPortalPath, kPortalInhibit, u"Inhibit"_s);
        message << window_ << kInhibitIdle << QVariantMap{{u"handle_token"_s, token}, {u"reason"_s, reason_}};
    }
    ask_->call =
        new QDBusPendingCallWatcher(QDBusConnection::sessionBus().asyncCall(message, kNoTimeout), this);
    connect(ask_->call, &QDBusPendingCallWatcher::finished, this, &DesktopInhibitor::onInhibitReply);
}

// From any sender: naming the portal's owner would make Qt look it up with a blocking call.
// onPortalResponse() takes a Response only from the portal that was asked instead.
void DesktopInhibitor::listenForResponse(const QString& request)
{
    QDBusConnection::sessionBus().connect(QString(), request, kPortalRequest, kPortalResponse, this,
                                          responseSlot());
    ask_->requests.append(request);
}

std::optional<DesktopInhibitor::Grant> DesktopInhibitor::grantFrom(const QDBusPendingCall& answer,
                                                                   Service service, const QString& owner)
{
    if (service == Service::ScreenSaver) {
        const QDBusPendingReply<quint32> reply = answer;
        if (reply.isError())
            return std::nullopt;
        return Grant{Service::ScreenSaver, owner, reply.value(), {}};
    }
    const QDBusPendingReply<QDBusObjectPath> reply = answer;
    if (reply.isError())
        return std::nullopt;
    return Grant{Service::Portal, owner, 0, reply.value().path()};
}

void DesktopInhibitor::onInhibitReply(QDBusPendingCallWatcher* answer)
{
    answer->deleteLater();
    ask_->call = nullptr;
    const Service service = ask_->service;
    const std::optional<Grant> grant = grantFrom(*answer, service, ask_->owner);
    if (!grant) {
        endAsk();
        if (wanted_)
            askNext(service, answer->error().message());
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

void DesktopInhibitor::askNext(Service after, const QString& why)
{
    if (after == Service::ScreenSaver)
        ask(Service::Portal); // no screen saver service here, or it refused: try the portal
    else
        Q_EMIT failed(why);
}

void DesktopInhibitor::onPortalResponse(uint response, const QVariantMap&, const QDBusMessage& signal)
{
    if (!ask_ || !ask_->requests.contains(signal.path()) || signal.service() != ask_->owner)
        return; // not for the request on its way, or not from the portal that was asked
    ask_->response = response;
    settlePortal();
}

void DesktopInhibitor::settlePortal()
{
    if (!ask_->handedOut || !ask_->response)
        return; // the reply or the Response is still to come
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
    if (service == Service::Portal && wanted_) {
        // Nobody is left to ask in the portal's place, so its request stays open: a portal
        // slow to start still keeps the screen on once it answers.
        ask_->overdue = true;
        Q_EMIT failed(u"the portal did not answer within %1 ms"_s.arg(kAnswerWaitMs));
        return;
    }
    abandonAsk(true);
    if (wanted_)
        ask(Service::Portal);
}

void DesktopInhibitor::abandonAsk(bool mayHold)
{
    if (ask_->call)
        giveUp(ask_->call, {ask_->service, ask_->owner, mayHold && ask_->service == Service::ScreenSaver});
    else if (ask_->handedOut)
        sendRelease(*ask_->handedOut); // a portal request that may yet be granted
    endAsk();
}

void DesktopInhibitor::giveUp(QDBusPendingCallWatcher* call, const LateCall& late)
{
    disconnect(call, nullptr, this, nullptr);
    lateCalls_.insert(call, late);
    connect(call, &QDBusPendingCallWatcher::finished, this, &DesktopInhibitor::onLateAnswer);
}

void DesktopInhibitor::onLateAnswer(QDBusPendingCallWatcher* answer)
{
    answer->deleteLater();
    const LateCall late = lateCalls_.take(answer);
    const std::optional<Grant> grant = grantFrom(*answer, late.service, late.owner);
    if (!grant)
        return;
    if (late.mayHold && wanted_ && !hold_ && (!ask_ || ask_->overdue)) {
        // Late, but nothing else keeps the screen on: better than a screen that blanks.
        if (ask_)
            abandonAsk();
        hold_ = grant;
    } else {
        sendRelease(*grant);
    }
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
        message = call(grant.owner, kScreenSaverPath, kScreenSaverService, u"UnInhibit"_s);
        message << grant.cookie;
    } else {
        message = call(grant.owner, grant.request, kPortalRequest, u"Close"_s);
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
            giveUp(ask_->call, {ask_->service, ask_->owner});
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
        else if (const std::optional<Grant> grant = grantFrom(*late.key(), late->service, late->owner))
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
