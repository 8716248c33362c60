#!/usr/bin/env bash
# Builds Qt for 64-bit Windows from Debian's own qtbase source with MinGW-w64, once per machine
# (scripts/lib.sh), and prints the folder it is installed in. Debian packages no Qt for Windows.
#
# Only what the program and its tests use: Core, Gui, Widgets and Test, the windows and offscreen
# platforms, the Windows styles, the ICO image format (a test reads the program's icon). The
# parts of Qt that the program never uses are left out, as for the web's Qt where they apply:
# they cost build time and the size of the DLLs. Everything the DLLs would need from elsewhere is
# bundled, so they depend on Windows and the MinGW runtime alone.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
source "$root/scripts/lib.sh"

qt_config=(
    -DCMAKE_BUILD_TYPE=Release
    -DBUILD_SHARED_LIBS=ON
    -DQT_QMAKE_TARGET_MKSPEC=win32-g++
    -DQT_BUILD_EXAMPLES=OFF
    -DQT_BUILD_TESTS=OFF
    # Qt would otherwise find the Linux host's libraries through pkg-config.
    -DFEATURE_pkg_config=OFF
    -DFEATURE_system_zlib=OFF
    -DFEATURE_system_pcre2=OFF
    -DFEATURE_system_png=OFF
    -DFEATURE_system_jpeg=OFF
    -DFEATURE_system_harfbuzz=OFF
    -DFEATURE_system_freetype=OFF
    -DFEATURE_system_doubleconversion=OFF
    -DFEATURE_system_libb2=OFF
    # The offscreen platform, which the tests run on, draws text with FreeType.
    -DFEATURE_freetype=ON
    -DFEATURE_fontconfig=OFF
    # Debian's source has no wintab headers.
    -DFEATURE_tabletevent=OFF
    # Qt 6.4.2 fails to link the windows platform with DirectWrite 3 but without Direct2D.
    -DFEATURE_direct2d=OFF
    -DFEATURE_directwrite3=OFF
    -DFEATURE_dbus=OFF
    -DFEATURE_sql=OFF
    -DFEATURE_network=OFF
    -DFEATURE_printsupport=OFF
    -DFEATURE_concurrent=OFF
    -DFEATURE_xml=OFF
    -DFEATURE_opengl=OFF
    # Else Qt 6.4.2's windows platform still asks for OpenGL's dynamic loader, which is off.
    -DFEATURE_dynamicgl=OFF
    -DFEATURE_vulkan=OFF
    -DFEATURE_zstd=OFF
    -DFEATURE_jpeg=OFF
    -DFEATURE_gif=OFF
    -DFEATURE_pdf=OFF
    -DFEATURE_textodfwriter=OFF
    -DFEATURE_textmarkdownreader=OFF
    -DFEATURE_textmarkdownwriter=OFF
    # Widgets the program never shows, and what only they use. (The item views, the combo box, the
    # input dialog and the tabs stay: the Windows style, which gives the windows Windows' own look,
    # draws them.)
    -DFEATURE_style_stylesheet=OFF
    -DFEATURE_graphicsview=OFF
    -DFEATURE_graphicseffect=OFF
    -DFEATURE_proxymodel=OFF
    -DFEATURE_completer=OFF
    -DFEATURE_filedialog=OFF
    -DFEATURE_colordialog=OFF
    -DFEATURE_fontdialog=OFF
    -DFEATURE_progressdialog=OFF
    -DFEATURE_errormessage=OFF
    -DFEATURE_wizard=OFF
    -DFEATURE_mdiarea=OFF
    -DFEATURE_dockwidget=OFF
    -DFEATURE_toolbox=OFF
    -DFEATURE_statusbar=OFF
    -DFEATURE_calendarwidget=OFF
    -DFEATURE_datetimeedit=OFF
    -DFEATURE_splitter=OFF
    -DFEATURE_splashscreen=OFF
    -DFEATURE_lcdnumber=OFF
    -DFEATURE_dial=OFF
    -DFEATURE_keysequenceedit=OFF
    -DFEATURE_syntaxhighlighter=OFF
    -DFEATURE_textbrowser=OFF
    -DFEATURE_commandlinkbutton=OFF
    -DFEATURE_undoview=OFF
    -DFEATURE_undocommand=OFF
    -DFEATURE_whatsthis=OFF
    -DFEATURE_systemtrayicon=OFF
    -DFEATURE_sessionmanager=OFF
    -DFEATURE_movie=OFF
    -DFEATURE_raster_fp=OFF
    # Parts of Core the program and its tests never use. (QSettings stays: the windows platform
    # reads the registry through it.)
    -DFEATURE_mimetype_database=OFF
    -DFEATURE_commandlineparser=OFF
    -DFEATURE_jalalicalendar=OFF
    -DFEATURE_hijricalendar=OFF
    -DFEATURE_islamiccivilcalendar=OFF
)
qt_install_options=(--strip)

# What the build changes in Qt's source before it configures it.
adapt_source() {
    # Qt 6.4.2's common style takes QHash from the item views' headers, left out here.
    sed -i 's|^#include "qstyle_p.h"$|&\n#include <QtCore/qhash.h>|' "$1/src/widgets/styles/qcommonstyle_p.h"
}

build_cached_qt mingw "$root/cmake/mingw-w64.cmake" "$(x86_64-w64-mingw32-g++-posix -dumpfullversion)"
