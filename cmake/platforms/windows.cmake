# Windows 10 and later, 64-bit, built with MinGW-w64 (on Linux, against a Qt built from Debian's
# source: scripts/windows-qt.sh). The windows are Qt Widgets (the component layer's widgets
# room); the screen is kept on through the thread's execution state. What a Windows build adds:
# the program's icon, manifest and version information, the folder a school receives (the
# program beside the Qt and MinGW run-time DLLs and Qt's plugins) and, when the build is made on
# Linux, Wine as the runner of the tests. The installer is made in packaging.cmake.
set(ZELVORIN_COMPONENT_ROOM widgets)
find_package(Qt6 6.4 REQUIRED COMPONENTS Core Gui Widgets)

# The name of the mark that a running copy of the program holds (platform/runtime/running_mark.h)
# and that the installer and the uninstaller look for: they change no file while it is there.
set(ZELVORIN_RUNNING_MARK ${ZELVORIN_APP_ID})

# The icon, the manifest and the version information of zelvorin.exe. The .rc names the .ico and
# the manifest without a folder; resources/ is the resource compiler's include path.
function(zelvorin_platform_program target)
    enable_language(RC)
    set(rc ${PROJECT_SOURCE_DIR}/resources/zelvorin.rc)
    target_sources(${target} PRIVATE ${rc})
    target_include_directories(${target} PRIVATE $<$<COMPILE_LANGUAGE:RC>:${PROJECT_SOURCE_DIR}/resources>)
    set_property(SOURCE ${rc} APPEND PROPERTY OBJECT_DEPENDS
        ${PROJECT_SOURCE_DIR}/resources/zelvorin.ico ${PROJECT_SOURCE_DIR}/resources/zelvorin.manifest)
    if(MSVC)
        # The manifest is the one in zelvorin.rc; a second from the linker would clash.
        target_link_options(${target} PRIVATE /MANIFEST:NO)
    endif()
    qt_finalize_target(${target})
endfunction()

# Qt's DLLs and plugins go beside the program, where Windows and Qt look for them first.
foreach(qt_target Qt6::Core Qt6::Gui Qt6::Widgets)
    install(FILES $<TARGET_FILE:${qt_target}> DESTINATION .)
endforeach()
install(FILES $<TARGET_FILE:Qt6::QWindowsIntegrationPlugin> DESTINATION platforms)
if(TARGET Qt6::QWindowsVistaStylePlugin)
    install(FILES $<TARGET_FILE:Qt6::QWindowsVistaStylePlugin> DESTINATION styles)
endif()

# The MinGW run-time that the program and Qt are linked against, wherever the compiler keeps it.
# It comes with its symbols: an installed tree that is stripped (cmake --install --strip) loses them.
set(zelvorin_runtime_dlls)
foreach(dll libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll)
    execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${dll}
        OUTPUT_VARIABLE found OUTPUT_STRIP_TRAILING_WHITESPACE)
    if(NOT IS_ABSOLUTE "${found}" OR NOT EXISTS "${found}")
        message(FATAL_ERROR "${CMAKE_CXX_COMPILER} does not know where ${dll} is")
    endif()
    cmake_path(NORMAL_PATH found)
    list(APPEND zelvorin_runtime_dlls ${found})
    install(FILES ${found} DESTINATION .)
    install(CODE "if(CMAKE_INSTALL_DO_STRIP)
        execute_process(COMMAND \"${CMAKE_STRIP}\" --strip-unneeded \"\${CMAKE_INSTALL_PREFIX}/${dll}\")
    endif()")
endforeach()

# Our licence, and those of Qt and the MinGW run-time, which a copy of the program carries.
install(FILES ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION . RENAME LICENSE.txt)
install(FILES ${PROJECT_SOURCE_DIR}/resources/THIRD-PARTY.txt DESTINATION .)
foreach(licence LGPL-3 GPL-3)
    install(FILES /usr/share/common-licenses/${licence} DESTINATION licenses RENAME ${licence}.txt)
endforeach()

# Built on Linux, the tests run under Wine: CTest starts each test program through wine-run,
# which gives Wine a prefix of the build's own and finds Qt's and MinGW's DLLs where they are.
if(CMAKE_CROSSCOMPILING AND CMAKE_HOST_UNIX AND NOT CMAKE_CROSSCOMPILING_EMULATOR)
    find_program(ZELVORIN_WINE wine REQUIRED)
    get_target_property(qt_core_dll Qt6::Core IMPORTED_LOCATION_RELEASE)
    cmake_path(GET qt_core_dll PARENT_PATH qt_bin_dir)
    set(dll_dirs ${qt_bin_dir})
    foreach(dll IN LISTS zelvorin_runtime_dlls)
        cmake_path(GET dll PARENT_PATH dir)
        list(APPEND dll_dirs ${dir})
    endforeach()
    list(REMOVE_DUPLICATES dll_dirs)
    # Windows paths on Wine's drive Z:, which is the Linux root.
    list(TRANSFORM dll_dirs PREPEND "Z:")
    list(TRANSFORM dll_dirs REPLACE "/" "\\\\")
    # The offscreen platform on Windows reads fonts from one folder only: the faces the windows
    # map their fonts to, from the Linux machine's own font folders.
    set(font_dir ${PROJECT_BINARY_DIR}/wine-fonts)
    file(MAKE_DIRECTORY ${font_dir})
    set(font_dir_on_z "Z:${font_dir}")
    foreach(font ipag.ttf ipagp.ttf DejaVuSans.ttf DejaVuSans-Bold.ttf)
        find_file(font_path_${font} ${font}
            PATHS /usr/share/fonts PATH_SUFFIXES opentype/ipafont-gothic truetype/dejavu
            NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH REQUIRED)
        file(CREATE_LINK ${font_path_${font}} ${font_dir}/${font} SYMBOLIC)
    endforeach()
    set(ZELVORIN_WINE_PREFIX ${PROJECT_BINARY_DIR}/wine-prefix)
    configure_file(${PROJECT_SOURCE_DIR}/cmake/wine-run.in ${PROJECT_BINARY_DIR}/wine-run
        @ONLY FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
        WORLD_READ WORLD_EXECUTE)
    set(CMAKE_CROSSCOMPILING_EMULATOR ${PROJECT_BINARY_DIR}/wine-run)
endif()

