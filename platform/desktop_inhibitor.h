#pragma once

#include <QDeadlineTimer>
#include <QList>
#include <QObject>
#include <QString>

#include <optional>

class QDBusPendingCallWatcher;

// Keeps the screen on through the desktop's services on the session bus: the desktop's own
// org.freedesktop.ScreenSaver where it has one, else the desktop portal's Inhibit (what a
// sandbox, or a desktop with only the portal, offers). Every call is asynchronous, so a slow or
// hung service never holds up the GUI; none starts a bus or a service, and a missing one is met
// in silence. There is never more than one inhibition.
//
// Part of ScreenSaverInhibitor; use it from the GUI thread only.
class DesktopInhibitor : public QObject {
    Q_OBJECT

public:
    explicit DesktopInhibitor(QObject* parent = nullptr);
    ~DesktopInhibitor() override;

    // Asks for the screen to be kept on, once: a further call while an inhibition is held or on
    // its way changes nothing. `window` is the portal's parent window ("x11:<id>", or empty).
    // A request that fails is not repeated until the next call.
    void inhibit(const QString& reason, const QString& window);
    // Gives the inhibition back; what is still on its way is given back on arrival.
    void release();
    // Releases for the program's end and waits for the services' answers until `deadline`,
    // without running the event loop.
    void shutdown(const QDeadlineTimer& deadline);

    // An inhibition is held.
    bool holds() const { return hold_.has_value(); }
    // An Inhibit call is on its way.
    bool asking() const { return inhibitCall_ != nullptr; }
    // Some call has not been answered.
    bool busy() const { return inhibitCall_ != nullptr || !releaseCalls_.isEmpty(); }

Q_SIGNALS:
    // Neither service can keep the screen on, or the end came before their answers.
    void failed(const QString& why);

private:
    enum class Service { ScreenSaver, Portal };
    struct Hold {
        Service service;
        quint32 cookie = 0; // the screen saver's
        QString request;    // the portal's request object
    };

    void ask(Service service);
    void onInhibitReply(QDBusPendingCallWatcher* call);
    std::optional<Hold> holdFrom(QDBusPendingCallWatcher* call) const;
    void sendRelease(const Hold& hold, int timeoutMs = -1);

    bool wanted_ = false;
    QString reason_;
    QString window_;
    std::optional<Hold> hold_;
    Service asking_ = Service::ScreenSaver;
    QDBusPendingCallWatcher* inhibitCall_ = nullptr;
    QList<QDBusPendingCallWatcher*> releaseCalls_;
};
