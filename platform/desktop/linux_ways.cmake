# The ways of Linux (included by CMakeLists.txt). The free desktops' screen-saver and portal services, on the session bus; the portal
# names the window a request is for.
target_sources(platform_desktop PRIVATE desktop_inhibitor.cpp desktop_inhibitor.h)
target_link_libraries(platform_desktop PRIVATE Qt6::DBus Qt6::Widgets)
# The X11 and Wayland ways below find their libraries through pkg-config.
find_package(PkgConfig QUIET)

# The X server's own screen saver is suspended through the X client library's extension, where
# Qt has its X11 platform (only then does it declare QNativeInterface::QX11Application) and the
# xcb libraries are found. A Qt built for Wayland only, or an embedded one, builds the program
# without that way. ZELVORIN_X11 tells the tests that need it.
if(QT_FEATURE_xcb)
    if(PkgConfig_FOUND)
        pkg_check_modules(XCB_SCREENSAVER IMPORTED_TARGET GLOBAL xcb xcb-screensaver)
    endif()
    if(XCB_SCREENSAVER_FOUND)
        set(ZELVORIN_X11 ON CACHE INTERNAL "")
        target_sources(platform_desktop PRIVATE x11_screen_saver.cpp x11_screen_saver.h)
        target_link_libraries(platform_desktop PRIVATE PkgConfig::XCB_SCREENSAVER)
        target_compile_definitions(platform_desktop PRIVATE ZELVORIN_X11_SCREEN_SAVER)
    else()
        message(WARNING "Qt runs on X11, but the xcb and xcb-screensaver libraries are not found: "
                        "the program will not hold off the X server's own screen saver.")
    endif()
endif()

# Wayland compositors are kept awake through the idle-inhibit protocol, where the system has the
# Wayland client library, the protocol descriptions and their scanner, and Qt's private GUI
# headers, which give a window's surface. Without them the program builds all the same and keeps
# the screen on in the other ways. ZELVORIN_WAYLAND_IDLE tells the tests that need it.
option(ZELVORIN_WAYLAND_IDLE_INHIBIT "Keep Wayland compositors awake during a drill, where the libraries are found" ON)
if(ZELVORIN_WAYLAND_IDLE_INHIBIT)
    if(PkgConfig_FOUND)
        pkg_check_modules(WAYLAND_CLIENT QUIET IMPORTED_TARGET wayland-client)
        pkg_get_variable(WAYLAND_PROTOCOLS_DIR wayland-protocols pkgdatadir)
    endif()
    find_program(WAYLAND_SCANNER wayland-scanner)
    set(idle_inhibit_xml ${WAYLAND_PROTOCOLS_DIR}/unstable/idle-inhibit/idle-inhibit-unstable-v1.xml)
    # Qt 6.9 and later make the private headers a package of their own; earlier ones come with Gui.
    find_package(Qt6 QUIET OPTIONAL_COMPONENTS GuiPrivate)
    if(TARGET Qt6::GuiPrivate)
        # Plain folders up to Qt 6.7; from 6.8 on behind generator expressions, where Qt's install
        # layout tells the folder instead.
        get_target_property(qt_gui_private_dirs Qt6::GuiPrivate INTERFACE_INCLUDE_DIRECTORIES)
        string(GENEX_STRIP "${qt_gui_private_dirs}" qt_gui_private_dirs)
        if(DEFINED QT6_INSTALL_PREFIX AND DEFINED QT6_INSTALL_HEADERS)
            list(APPEND qt_gui_private_dirs
                 ${QT6_INSTALL_PREFIX}/${QT6_INSTALL_HEADERS}/QtGui/${Qt6Gui_VERSION}/QtGui)
        endif()
        find_file(QT_NATIVE_INTERFACE_HEADER qpa/qplatformnativeinterface.h PATHS ${qt_gui_private_dirs} NO_DEFAULT_PATH)
    endif()
    if(WAYLAND_CLIENT_FOUND AND WAYLAND_SCANNER AND EXISTS "${idle_inhibit_xml}" AND QT_NATIVE_INTERFACE_HEADER)
        set(ZELVORIN_WAYLAND_IDLE ON CACHE INTERNAL "")
    endif()
endif()
if(NOT ZELVORIN_WAYLAND_IDLE)
    message(STATUS "Wayland idle inhibition: off (needs wayland-client, wayland-scanner, wayland-protocols and Qt's private GUI headers)")
    return()
endif()
message(STATUS "Wayland idle inhibition: on")

# The protocol's client code, generated at build time: its C tables, and the header.
enable_language(C)
set(protocol_dir ${CMAKE_CURRENT_BINARY_DIR}/wayland-protocols)
set(protocol_header ${protocol_dir}/idle-inhibit-unstable-v1-client-protocol.h)
set(protocol_code ${protocol_dir}/idle-inhibit-unstable-v1-protocol.c)
add_custom_command(OUTPUT ${protocol_header} ${protocol_code}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${protocol_dir}
    COMMAND ${WAYLAND_SCANNER} client-header ${idle_inhibit_xml} ${protocol_header}
    COMMAND ${WAYLAND_SCANNER} private-code ${idle_inhibit_xml} ${protocol_code}
    DEPENDS ${idle_inhibit_xml} VERBATIM)
target_sources(platform_desktop PRIVATE wayland_idle_inhibitor.cpp wayland_idle_inhibitor.h
    ${protocol_header} ${protocol_code})
target_include_directories(platform_desktop PRIVATE ${protocol_dir})
target_link_libraries(platform_desktop PRIVATE PkgConfig::WAYLAND_CLIENT Qt6::GuiPrivate)
target_compile_definitions(platform_desktop PRIVATE ZELVORIN_WAYLAND_IDLE_INHIBIT)
