#include "platform/desktop/wayland_idle_inhibitor.h"

#include <QEvent>
#include <QGuiApplication>
#include <QWidget>
#include <QWindow>

#include <qpa/qplatformnativeinterface.h>
#include <wayland-client.h>

#include "idle-inhibit-unstable-v1-client-protocol.h"

#include <cstring>

using namespace Qt::StringLiterals;

namespace {

bool onWayland()
{
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance())
           && QGuiApplication::platformName().startsWith(u"wayland"_s);
}

} // namespace

WaylandIdleInhibitor::WaylandIdleInhibitor(QObject* parent)
    : QObject(parent)
{}

namespace {

// Qt 6.4 and 6.8 both give their connection and a window's surface through the platform's
// native interface, from Qt's private GUI headers; the public QWaylandApplication (6.5 and
// later) has the connection only, and no Qt has a public way to a window's surface.
QPlatformNativeInterface* nativeInterface()
{
    return onWayland() ? QGuiApplication::platformNativeInterface() : nullptr;
}

void onGlobal(void* data, wl_registry* registry, uint32_t name, const char* interface, uint32_t)
{
    auto*& manager = *static_cast<zwp_idle_inhibit_manager_v1**>(data);
    if (!manager && std::strcmp(interface, zwp_idle_inhibit_manager_v1_interface.name) == 0) {
        manager = static_cast<zwp_idle_inhibit_manager_v1*>(
            wl_registry_bind(registry, name, &zwp_idle_inhibit_manager_v1_interface, 1));
    }
}

void onGlobalRemove(void*, wl_registry*, uint32_t) {}

const wl_registry_listener kRegistryListener{onGlobal, onGlobalRemove};

} // namespace

// Looks for the compositor's inhibit manager once, on an event queue of our own: the round trip
// then waits for the compositor's answer without dispatching any of Qt's events, and Qt never
// sees our objects.
bool WaylandIdleInhibitor::bindManager()
{
    if (probed_)
        return manager_ != nullptr;
    probed_ = true;
    QPlatformNativeInterface* native = nativeInterface();
    display_ =
        native ? static_cast<wl_display*>(native->nativeResourceForIntegration("wl_display")) : nullptr;
    if (!display_)
        return false;
    queue_ = wl_display_create_queue(display_);
    auto* display = static_cast<wl_display*>(wl_proxy_create_wrapper(display_));
    wl_proxy_set_queue(reinterpret_cast<wl_proxy*>(display), queue_);
    wl_registry* registry = wl_display_get_registry(display);
    wl_proxy_wrapper_destroy(display);
    wl_registry_add_listener(registry, &kRegistryListener, &manager_);
    wl_display_roundtrip_queue(display_, queue_);
    wl_registry_destroy(registry);
    return manager_ != nullptr;
}

bool WaylandIdleInhibitor::hold(QWindow* window, QString* whyNot)
{
    if (!bindManager()) {
        if (display_)
            *whyNot = u"the compositor offers no idle inhibition"_s;
        return false;
    }
    if (!window) {
        *whyNot = u"no window to hold the compositor awake for"_s;
        return false;
    }
    wanted_ = true;
    follow(window);
    attach();
    return true;
}

void WaylandIdleInhibitor::hold(const QString&, const QObject* window)
{
    const auto* form = qobject_cast<const QWidget*>(window);
    QString whyNot;
    if (!hold(form ? form->window()->windowHandle() : nullptr, &whyNot) && !whyNot.isEmpty())
        refuse(whyNot);
}

void WaylandIdleInhibitor::release()
{
    wanted_ = false;
    detach();
}

void WaylandIdleInhibitor::follow(QWindow* window)
{
    if (window_ == window)
        return;
    if (window_)
        window_->removeEventFilter(this);
    window_ = window;
    window_->installEventFilter(this);
}

// Puts the inhibitor on the surface the window has now, unless it is there already; a window
// that is not shown has none, and gets it when it is shown.
void WaylandIdleInhibitor::attach()
{
    QPlatformNativeInterface* native = nativeInterface();
    wl_surface* surface = nullptr;
    if (native && window_ && window_->handle())
        surface = static_cast<wl_surface*>(native->nativeResourceForWindow("surface", window_));
    if (inhibitor_ && surface == surface_)
        return;
    detach();
    if (!surface)
        return;
    inhibitor_ = zwp_idle_inhibit_manager_v1_create_inhibitor(manager_, surface);
    surface_ = surface;
    wl_display_flush(display_);
}

void WaylandIdleInhibitor::detach()
{
    if (!inhibitor_)
        return;
    zwp_idle_inhibitor_v1_destroy(inhibitor_);
    inhibitor_ = nullptr;
    surface_ = nullptr;
    wl_display_flush(display_);
}

// A shown window may have a new surface; a hidden one has lost its surface, and the inhibitor
// with it.
bool WaylandIdleInhibitor::eventFilter(QObject* watched, QEvent* event)
{
    if (wanted_ && watched == window_) {
        if (event->type() == QEvent::Expose)
            attach();
        else if (event->type() == QEvent::Hide)
            detach();
    }
    return QObject::eventFilter(watched, event);
}

WaylandIdleInhibitor::~WaylandIdleInhibitor()
{
    // Once the application is gone, so is its connection, and every object on it.
    if (!QCoreApplication::instance())
        return;
    detach();
    if (manager_)
        zwp_idle_inhibit_manager_v1_destroy(manager_);
    if (queue_)
        wl_event_queue_destroy(queue_);
}
