// The ways Linux offers to keep the screen on, in the order they are asked: the desktop's services
// on the session bus, then the X server's own screen saver and the Wayland compositor's idle
// inhibition, each where the build found its libraries. Which of them the running system has is
// found out when the screen is first asked for.

#include "platform/desktop/desktop_inhibitor.h"
#include "platform/desktop/screen_saver.h"
#ifdef ZELVORIN_X11_SCREEN_SAVER
#include "platform/desktop/x11_screen_saver.h"
#endif
#ifdef ZELVORIN_WAYLAND_IDLE_INHIBIT
#include "platform/desktop/wayland_idle_inhibitor.h"
#endif

std::vector<std::unique_ptr<ScreenHold>> platformScreenHolds()
{
    std::vector<std::unique_ptr<ScreenHold>> ways;
    ways.push_back(std::make_unique<DesktopInhibitor>());
#ifdef ZELVORIN_X11_SCREEN_SAVER
    ways.push_back(std::make_unique<X11ScreenSaver>());
#endif
#ifdef ZELVORIN_WAYLAND_IDLE_INHIBIT
    ways.push_back(std::make_unique<WaylandIdleInhibitor>());
#endif
    return ways;
}
