#pragma once

#include <QObject>
#include <QString>

#include <memory>
#include <vector>

class ScreenHold;

// Keeps the screen from blanking or locking while a drill runs: nobody touches the computer for
// minutes while a child does sums on it.
//
// It takes every way its platform offers at once (ScreenHold, a file each), so that whichever of
// them the system has, the screen stays on: on Linux the desktop's services on the session bus
// (DesktopInhibitor), the X server's own screen saver (X11ScreenSaver) and the Wayland
// compositor's idle inhibition on the window's surface (WaylandIdleInhibitor); on Windows the GUI
// thread's execution state (ThreadExecutionState); in a web browser the Screen Wake Lock API
// (WebWakeLock). A way that is missing is skipped in silence; nothing is ever started for it.
//
// Use it from the GUI thread only, and destroy it before the application object.
class ScreenSaverInhibitor : public QObject {
    Q_OBJECT

public:
    enum class State {
        Released,    // nothing wanted
        Pending,     // wanted; a request is on its way and nothing holds yet
        Held,        // the screen is kept on
        Unavailable, // wanted, but no way could keep the screen on
    };
    Q_ENUM(State)

    // How long the program's end may wait for the services to confirm the release.
    static constexpr int kShutdownWaitMs = 300;

    explicit ScreenSaverInhibitor(QObject* parent = nullptr);
    // Calls shutdown().
    ~ScreenSaverInhibitor() override;
    ScreenSaverInhibitor(const ScreenSaverInhibitor&) = delete;
    ScreenSaverInhibitor& operator=(const ScreenSaverInhibitor&) = delete;

    // Keeps the screen on; `window` is the window on whose behalf, where a service asks. While an
    // inhibition is held or on its way, a further call changes nothing: there is never more than
    // one. A failed request is not repeated until the next call, or until a desktop service
    // comes to the session bus; one whose service goes is asked for again.
    void inhibit(const QString& reason, const QObject* window = nullptr);
    // Lets the screen saver work again. Releasing what is still on its way releases it as soon
    // as the answer arrives. Releasing nothing does nothing.
    void release();
    // Releases for the program's end: returns once the services have confirmed, or after at most
    // kShutdownWaitMs when they do not answer (a service also drops a client's inhibitions when
    // it disconnects). Runs when the application is about to quit and on destruction.
    void shutdown();

    State state() const;
    // True between inhibit() and release().
    bool wanted() const { return wanted_; }
    // True while a call to a service, or the portal's Response, has not been answered; that
    // includes a call given up on, whose late grant is still to be given back.
    bool busy() const;

#ifdef Q_OS_WIN
    // SetThreadExecutionState's shape: the new state in, the previous one out (0: failed).
    using ExecutionStateCall = unsigned long (*)(unsigned long state);
    // Puts `call` in the place of SetThreadExecutionState, for tests: Wine takes the call but
    // acts on nothing. nullptr restores the system's.
    static void setExecutionStateCall(ExecutionStateCall call);
#endif

private:
    bool wanted_ = false;
    // The platform's ways, in the order they are asked (screen_holds_<platform>.cpp).
    std::vector<std::unique_ptr<ScreenHold>> ways_;
};

// The ways of keeping the screen on that this platform offers, newly made.
std::vector<std::unique_ptr<ScreenHold>> platformScreenHolds();
