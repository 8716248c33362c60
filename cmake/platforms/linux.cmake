# Linux: a desktop on X11 or Wayland, or a kiosk without one. The windows are Qt Widgets (the
# component layer's widgets room); the screen is kept on through the free desktops' services on
# the session bus, the X server's own screen saver and the Wayland compositor's idle inhibition
# (platform/desktop/), where each is found. Installed from a Debian package (cmake/packaging.cmake).
set(ZELVORIN_COMPONENT_ROOM widgets)
find_package(Qt6 6.4 REQUIRED COMPONENTS Core Gui Widgets DBus)

# What the program itself adds on this platform: nothing but what Qt adds.
function(zelvorin_platform_program target)
    qt_finalize_target(${target})
endfunction()
