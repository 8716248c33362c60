# Installation layout and the Debian package: `cpack -G DEB` in the build directory.
# The desktop entry, the metadata and the icons are installed by resources/CMakeLists.txt.

# On Windows the program stands at the top of its folder, beside the DLLs it loads.
if(ZELVORIN_PLATFORM STREQUAL windows)
    install(TARGETS zelvorin RUNTIME DESTINATION .)
else()
    install(TARGETS zelvorin RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()

set(CPACK_PACKAGE_NAME zelvorin)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Zelvorin developers")
set(CPACK_PACKAGE_CONTACT "Zelvorin developers <developers@zelvorin.invalid>")
set(CPACK_PACKAGE_HOMEPAGE_URL ${PROJECT_HOMEPAGE_URL})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "mental arithmetic drill for young children")
string(CONCAT CPACK_PACKAGE_DESCRIPTION
    "Zelvorin shows arithmetic problems one at a time in large digits, waits a few seconds,\n"
    "then shows the answer and goes on to the next one. The child answers aloud, so nothing\n"
    "has to be typed. Nine kinds of problem: easy and harder addition and subtraction, the\n"
    "times tables, multiplication, division, and sums with one decimal place.")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_STRIP_FILES ON)
set(CPACK_SOURCE_IGNORE_FILES "/\\\\.git/" "/build[^/]*/" "/out/")

if(ZELVORIN_PLATFORM STREQUAL linux)
    # Where Debian keeps a package's licence.
    install(FILES ${PROJECT_SOURCE_DIR}/LICENSE
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/zelvorin RENAME copyright)
    set(CPACK_GENERATOR DEB)
endif()
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${CPACK_PACKAGE_CONTACT})
# dpkg-shlibdeps adds what the program links (libc, libstdc++, Qt Core, Gui and Widgets). Named
# here is what it may miss: Qt D-Bus, which the linker drops while the program calls none of it
# directly, and the platform plugins and the Japanese fonts, which are loaded at run time.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "libqt6dbus6 (>= 6.4), qt6-qpa-plugins, fonts-ipafont-gothic | fonts-noto-cjk")

# The installer, zelvorin-<version>-setup.exe in the build folder: the installed tree packed by
# NSIS (resources/zelvorin.nsi) through make-installer.cmake, which the installer's tests use too.
find_program(ZELVORIN_MAKENSIS makensis)
if(ZELVORIN_PLATFORM STREQUAL windows AND ZELVORIN_MAKENSIS)
    set(installer_dir ${PROJECT_BINARY_DIR}/installer)
    set(setup ${PROJECT_BINARY_DIR}/zelvorin-${PROJECT_VERSION}-setup.exe)
    set(ZELVORIN_MAKE_INSTALLER ${PROJECT_BINARY_DIR}/make-installer.cmake)
    configure_file(${PROJECT_SOURCE_DIR}/cmake/make-installer.cmake.in ${ZELVORIN_MAKE_INSTALLER} @ONLY)
    add_custom_target(windows_installer
        COMMAND ${CMAKE_COMMAND} -E rm -rf ${installer_dir}
        COMMAND ${CMAKE_COMMAND} --install ${PROJECT_BINARY_DIR} --prefix ${installer_dir}/stage --strip
        COMMAND ${CMAKE_COMMAND} -DSTAGE=${installer_dir}/stage -DVERSION=${PROJECT_VERSION}
                -DOUTFILE=${setup} -P ${ZELVORIN_MAKE_INSTALLER}
        DEPENDS zelvorin
        BYPRODUCTS ${setup}
        COMMENT "Making the installer zelvorin-${PROJECT_VERSION}-setup.exe"
        VERBATIM)
endif()

include(CPack)
