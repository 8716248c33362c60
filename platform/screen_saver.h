#pragma once

#include <QList>
#include <QObject>
#include <QString>

#include <optional>

class QDBusPendingCallWatcher;

// Keeps the screen from blanking or locking while a drill runs: nobody touches the computer for
// minutes while a child does sums on it.
//
// On Windows it is the GUI thread's execution state. Elsewhere it asks the desktop's
// org.freedesktop.ScreenSaver service on the session bus, always asynchronously, so a slow or
// hung service never holds up the GUI. Where there is no session bus or no such service nothing
// happens and nothing is shown.
//
// Use it from the GUI thread only, and destroy it before the application object.
class ScreenSaverInhibitor : public QObject {
    Q_OBJECT

public:
    enum class State {
        Released,    // nothing held
        Pending,     // an Inhibit call is on its way; its cookie is kept or given back on arrival
        Held,        // the screen is kept on
        Unavailable, // asked for, but there is no bus or no service to ask
    };
    Q_ENUM(State)

    // How long the program's end may wait for the service to confirm the release.
    static constexpr int kShutdownWaitMs = 300;

    explicit ScreenSaverInhibitor(QObject* parent = nullptr);
    // Calls shutdown().
    ~ScreenSaverInhibitor() override;
    ScreenSaverInhibitor(const ScreenSaverInhibitor&) = delete;
    ScreenSaverInhibitor& operator=(const ScreenSaverInhibitor&) = delete;

    // Keeps the screen on. While an inhibition is held or on its way, a further call changes
    // nothing: there is never more than one. A failed request is not repeated until the next
    // call.
    void inhibit(const QString& reason);
    // Lets the screen saver work again. Releasing what is still on its way releases it as soon
    // as the service's answer arrives. Releasing nothing does nothing.
    void release();
    // Releases for the program's end: returns once the service has confirmed, or after at most
    // kShutdownWaitMs when it does not answer (the service also drops a client's inhibitions
    // when it disconnects). Runs when the application is about to quit and on destruction.
    void shutdown();

    State state() const { return state_; }
    // True between inhibit() and release().
    bool wanted() const { return wanted_; }
    // True while a call to the service has not been answered.
    bool busy() const;

private:
    void setUnavailable(const QString& why);
    void note(const QString& what);

    State state_ = State::Released;
    bool wanted_ = false;
    bool noted_ = false;

#ifndef Q_OS_WIN
    void onInhibitReply(QDBusPendingCallWatcher* call);
    void sendUnInhibit(quint32 cookie, int timeoutMs = -1);

    std::optional<quint32> cookie_;
    QDBusPendingCallWatcher* inhibitCall_ = nullptr;
    QList<QDBusPendingCallWatcher*> unInhibitCalls_;
#endif
};
