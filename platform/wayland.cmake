# Wayland compositors are kept awake through the idle-inhibit protocol, where the system has the
# Wayland client library, the protocol descriptions and their scanner, and Qt's private GUI
# headers, which give a window's surface. Without them the program builds all the same and keeps
# the screen on in the other ways.
option(ZELVORIN_WAYLAND_IDLE_INHIBIT "Keep Wayland compositors awake during a drill, where the libraries are found" ON)
set(ZELVORIN_HAS_WAYLAND_IDLE_INHIBIT OFF CACHE INTERNAL "")
if(NOT ZELVORIN_WAYLAND_IDLE_INHIBIT OR WIN32 OR APPLE)
    return()
endif()

find_package(PkgConfig QUIET)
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
if(NOT WAYLAND_CLIENT_FOUND OR NOT WAYLAND_SCANNER OR NOT EXISTS "${idle_inhibit_xml}"
   OR NOT QT_NATIVE_INTERFACE_HEADER)
    message(STATUS "Wayland idle inhibition: off (needs wayland-client, wayland-scanner, wayland-protocols and Qt's private GUI headers)")
    return()
endif()
message(STATUS "Wayland idle inhibition: on")
set(ZELVORIN_HAS_WAYLAND_IDLE_INHIBIT ON CACHE INTERNAL "")

# The protocol's client code, generated at build time: its C tables, and the header.
enable_language(C)
set(protocol_dir ${CMAKE_CURRENT_BINARY_DIR}/wayland-protocols)
set(protocol_header ${protocol_dir}/idle-inhibit-unstable-v1-client-protocol.h)
set(protocol_code ${protocol_dir}/idle-inhibit-unstable-v1-protocol.c)
add_custom_command(OUTPUT ${protocol_header}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${protocol_dir}
    COMMAND ${WAYLAND_SCANNER} client-header ${idle_inhibit_xml} ${protocol_header}
    DEPENDS ${idle_inhibit_xml} VERBATIM)
add_custom_command(OUTPUT ${protocol_code}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${protocol_dir}
    COMMAND ${WAYLAND_SCANNER} private-code ${idle_inhibit_xml} ${protocol_code}
    DEPENDS ${idle_inhibit_xml} VERBATIM)
target_sources(platform PRIVATE ${protocol_header} ${protocol_code})
target_include_directories(platform PRIVATE ${protocol_dir})
target_link_libraries(platform PRIVATE PkgConfig::WAYLAND_CLIENT Qt6::GuiPrivate)
target_compile_definitions(platform PRIVATE ZELVORIN_WAYLAND_IDLE_INHIBIT)
