#pragma once

#include "platform/desktop/screen_hold.h"

#include <QDeadlineTimer>
#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QVariantMap>

#include <optional>

class QDBusMessage;
class QDBusPendingCall;
class QDBusPendingCallWatcher;
class QDBusServiceWatcher;

// Keeps the screen on through the desktop's services on the session bus: the desktop's own
// org.freedesktop.ScreenSaver where it has one, else the desktop portal's Inhibit (what a
// sandbox, or a desktop with only the portal, offers). Every call is asynchronous, so a slow or
// hung service never holds up the GUI; none starts a bus or a service, and a missing one is met
// in silence. There is never more than one inhibition.
//
// Only what a service has granted counts as held: the screen saver's cookie, or a portal request
// that the portal's Response has confirmed. A service that does not answer within
// kAnswerWaitMs counts as not answering, and the portal is asked in the screen saver's place;
// what the late one grants afterwards holds if nothing else does by then (a portal that starts
// its back end slowly, at the desktop's cold start), and is given back otherwise.
//
// A service's inhibition lasts only as long as the program that runs it, which may restart
// during a drill (a crashed session, an update). So each call goes to the connection that owns
// the service's name when it is asked, and what it grants goes back to that connection alone;
// and the names' owners are followed: when the owner of the inhibition goes, the screen counts
// as not held, and whoever then offers the service is asked again, as is a service that comes
// to the bus while the screen is wanted and not held.
//
// One of ScreenSaverInhibitor's ways, on Linux; use it from the GUI thread only.
class DesktopInhibitor : public QObject, public ScreenHold {
    Q_OBJECT

public:
    // How long each service may take to grant an inhibition before the next one is asked (the
    // portal) or the screen counts as not held. A running service answers a call on the local
    // bus in milliseconds; this leaves room for a desktop that is busy logging in or swapping,
    // and both services' limits together stay far below the shortest idle time after which a
    // desktop blanks the screen (a minute), so a fall-back still comes in time.
    static constexpr int kAnswerWaitMs = 2000;

    explicit DesktopInhibitor(QObject* parent = nullptr);
    ~DesktopInhibitor() override;

    const char* name() const override { return "desktop services"; }
    // inhibit() on behalf of `window`, a form, which the portal names as its parent window.
    void hold(const QString& reason, const QObject* window) override;

    // Asks for the screen to be kept on, once: a further call while an inhibition is held or on
    // its way changes nothing. `window` is the portal's parent window ("x11:<id>", or empty).
    // A request that fails is not repeated until the next call, or until a service comes to the
    // bus.
    void inhibit(const QString& reason, const QString& window);
    // Gives the inhibition back; what is still on its way is given back on arrival.
    void release() override;
    // Releases for the program's end and waits for the services' answers until `deadline`,
    // without running the event loop.
    void shutdown(const QDeadlineTimer& deadline) override;

    // An inhibition is held.
    bool holds() const override { return hold_.has_value(); }
    // An inhibition has been asked for and its service has neither granted nor refused it yet,
    // nor let its time pass.
    bool asking() const override { return ask_ && !ask_->overdue; }
    // Some call has not been answered, or the portal's Response is awaited.
    bool busy() const override { return ask_ || !lateCalls_.isEmpty() || !releaseCalls_.isEmpty(); }

Q_SIGNALS:
    // Neither service can keep the screen on, or the end came before their answers.
    void failed(const QString& why);

private Q_SLOTS:
    // The portal's org.freedesktop.portal.Request.Response: 0 granted, anything else refused.
    void onPortalResponse(uint response, const QVariantMap& results, const QDBusMessage& signal);

private:
    enum class Service { ScreenSaver, Portal };
    // What a service handed out: the screen saver's cookie, or the portal's request object; and
    // the unique bus name of the connection that handed it out, the only one it means anything to.
    struct Grant {
        Service service;
        QString owner;
        quint32 cookie = 0;
        QString request;
    };
    // The one request on its way: the bus's answer naming the service's owner, then the owner's
    // answer to Inhibit, then, for the portal, the wait for its Response, which may also come
    // before the reply.
    struct Ask {
        Service service = Service::ScreenSaver;
        QDBusPendingCallWatcher* ownerCall = nullptr;
        QString owner; // the unique bus name that is asked; empty until the bus has named it
        QDBusPendingCallWatcher* call = nullptr;
        std::optional<Grant> handedOut; // the portal's request from the reply, not yet granted
        QStringList requests;           // the request paths whose Response is listened to
        std::optional<uint> response;
        // The portal past its time: the screen counts as not held, but its grant still holds.
        bool overdue = false;
    };
    // An Inhibit call given up on, and its owner: what it still grants goes back to it, unless
    // it may hold, being the screen saver's call given up on for its time alone.
    struct LateCall {
        Service service;
        QString owner;
        bool mayHold = false;
    };

    void followOwners();
    void onOwnerChanged(const QString& name, const QString& oldOwner, const QString& newOwner);
    void ask(Service service);
    void onOwnerAnswer(QDBusPendingCallWatcher* answer);
    void sendInhibit();
    void listenForResponse(const QString& request);
    void onInhibitReply(QDBusPendingCallWatcher* answer);
    // Asks the portal after the screen saver; after the portal, nothing is left to ask.
    void askNext(Service after, const QString& why);
    // Decides the portal's request once its reply and its Response are in.
    void settlePortal();
    void onAnswerTimedOut();
    // Drops the request on its way: what it grants later goes back to the owner asked, or, where
    // `mayHold`, holds if nothing else does by then.
    void abandonAsk(bool mayHold = false);
    // Leaves the call to come in late.
    void giveUp(QDBusPendingCallWatcher* call, const LateCall& late);
    void onLateAnswer(QDBusPendingCallWatcher* answer);
    // Stops waiting for the request on its way and stops listening for its Response.
    void endAsk();
    // Holds what a service granted, or gives it back where it is not wanted any more.
    void keep(const Grant& grant);
    void sendRelease(const Grant& grant, int timeoutMs = -1);
    static std::optional<Grant> grantFrom(const QDBusPendingCall& answer, Service service,
                                          const QString& owner);

    bool wanted_ = false;
    QString reason_;
    QString window_;
    std::optional<Grant> hold_;
    std::optional<Ask> ask_;
    QTimer answerTimer_;
    // Reports changes of the services' owners, from the first request on.
    QDBusServiceWatcher* owners_ = nullptr;
    QHash<QDBusPendingCallWatcher*, LateCall> lateCalls_;
    QList<QDBusPendingCallWatcher*> releaseCalls_;
};
