#pragma once

#include "platform/desktop/screen_hold.h"

#include <QObject>
#include <QPointer>
#include <QString>

class QWindow;
struct wl_display;
struct wl_event_queue;
struct wl_surface;
struct zwp_idle_inhibit_manager_v1;
struct zwp_idle_inhibitor_v1;

// Keeps a Wayland compositor from going idle (blanking, locking, powering the screen down) with
// the idle-inhibit protocol: what compositors without the desktop's services on the session bus
// offer (sway, labwc, cage, river, Hyprland). An inhibitor belongs to a surface and holds while
// that surface is visible; Qt's window has a surface only while it is shown, so the inhibitor
// follows the window: made on the surface it has, dropped when it is hidden, made again when it
// is shown. The compositor drops it when the program's connection closes, so even a crash
// leaves nothing behind.
//
// Where the platform is not Wayland or the compositor lacks the protocol, it does nothing. Built
// where the Wayland client library, the protocol and Qt's private GUI headers are found. One of
// ScreenSaverInhibitor's ways; use it from the GUI thread only, and destroy it before the
// application object.
class WaylandIdleInhibitor : public QObject, public ScreenHold {
    Q_OBJECT

public:
    explicit WaylandIdleInhibitor(QObject* parent = nullptr);
    ~WaylandIdleInhibitor() override;

    // Keeps the compositor awake while `window` is shown, once however often it is called.
    // False where it cannot, with `whyNot` set when the platform is Wayland all the same.
    bool hold(QWindow* window, QString* whyNot);
    // Lets the compositor go idle again; does nothing when nothing is held.
    void release() override;

    // An inhibitor is in force on the window's surface.
    bool holds() const override { return inhibitor_ != nullptr; }

    const char* name() const override { return "Wayland compositor"; }
    // hold() on the surface of `window`, a form.
    void hold(const QString& reason, const QObject* window) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool bindManager();
    void follow(QWindow* window);
    void attach();
    void detach();

    bool wanted_ = false;
    bool probed_ = false;
    QPointer<QWindow> window_;
    wl_display* display_ = nullptr;
    wl_event_queue* queue_ = nullptr;
    zwp_idle_inhibit_manager_v1* manager_ = nullptr;
    zwp_idle_inhibitor_v1* inhibitor_ = nullptr;
    wl_surface* surface_ = nullptr; // the one the inhibitor was made for
};
