#!/usr/bin/env bash
# Builds Qt for WebAssembly from Debian's own qtbase source with Debian's emscripten, once per
# machine, and prints the folder it is installed in. Debian packages no Qt for the web, but its
# qtbase source builds for wasm with the installed Linux Qt of the same version as host tools.
#
# The result is kept in a cache outside the source tree (ZELVORIN_CACHE, by default
# ~/.cache/zelvorin), in a folder named after Qt's version and a hash of the configuration
# below, the changes to its source and the emscripten version: a change to any of them builds
# anew.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cache="${ZELVORIN_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/zelvorin}"
source "$root/scripts/emscripten-env.sh"

# Only what the program uses: Core, Gui and Widgets with the wasm platform (which draws through
# WebGL, so OpenGL stays on), static and without threads, optimised for size. No Test: the web
# build is tested by driving the real program in browsers. No SIMD: it would shut out the
# tablets whose browsers lack it.
qt_config=(
    -DCMAKE_BUILD_TYPE=MinSizeRel
    -DBUILD_SHARED_LIBS=OFF
    -DQT_QMAKE_TARGET_MKSPEC=wasm-emscripten
    -DQT_BUILD_EXAMPLES=OFF
    -DQT_BUILD_TESTS=OFF
    -DFEATURE_thread=OFF
    -DFEATURE_sse2=OFF
    -DFEATURE_pkg_config=OFF
    -DFEATURE_system_zlib=OFF
    -DFEATURE_system_pcre2=OFF
    -DFEATURE_system_png=OFF
    -DFEATURE_system_jpeg=OFF
    -DFEATURE_system_harfbuzz=OFF
    -DFEATURE_system_freetype=OFF
    -DFEATURE_system_doubleconversion=OFF
    -DFEATURE_system_libb2=OFF
    -DFEATURE_fontconfig=OFF
    -DFEATURE_testlib=OFF
    -DFEATURE_dbus=OFF
    -DFEATURE_sql=OFF
    -DFEATURE_network=OFF
    -DFEATURE_printsupport=OFF
    -DFEATURE_concurrent=OFF
    -DFEATURE_xml=OFF
    -DFEATURE_vulkan=OFF
    -DFEATURE_zstd=OFF
    -DFEATURE_icu=OFF
    -DFEATURE_jpeg=OFF
    -DFEATURE_gif=OFF
    -DFEATURE_ico=OFF
    -DFEATURE_pdf=OFF
    -DFEATURE_textodfwriter=OFF
    -DFEATURE_textmarkdownreader=OFF
    -DFEATURE_textmarkdownwriter=OFF
    # Parts of Qt the program never shows or calls, which Qt's own code would still pull into the
    # program (the application links the style-sheet style, the graphics view, the item views,
    # the file dialog, the MIME database): leaving them out of the build saves time and bytes.
    -DFEATURE_style_stylesheet=OFF
    -DFEATURE_graphicsview=OFF
    -DFEATURE_graphicseffect=OFF
    -DFEATURE_itemviews=OFF
    -DFEATURE_standarditemmodel=OFF
    -DFEATURE_proxymodel=OFF
    -DFEATURE_combobox=OFF
    -DFEATURE_completer=OFF
    -DFEATURE_filedialog=OFF
    -DFEATURE_colordialog=OFF
    -DFEATURE_fontdialog=OFF
    -DFEATURE_inputdialog=OFF
    -DFEATURE_progressdialog=OFF
    -DFEATURE_errormessage=OFF
    -DFEATURE_wizard=OFF
    -DFEATURE_mdiarea=OFF
    -DFEATURE_dockwidget=OFF
    -DFEATURE_toolbox=OFF
    -DFEATURE_statusbar=OFF
    -DFEATURE_tabbar=OFF
    -DFEATURE_tabwidget=OFF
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
    -DFEATURE_mimetype_database=OFF
    -DFEATURE_settings=OFF
    -DFEATURE_xmlstream=OFF
    -DFEATURE_commandlineparser=OFF
    -DFEATURE_jalalicalendar=OFF
    -DFEATURE_hijricalendar=OFF
    -DFEATURE_islamiccivilcalendar=OFF
)

# What the build changes in Qt's source before it configures it (part of the cache's key).
adapt_source() {
    # The wasm platform embeds three Latin faces, 1 MB in all, as its fallback: DejaVu Sans,
    # DejaVu Sans Mono and Bitstream Vera Sans. The program brings the faces it needs, so DejaVu
    # is cut to Latin-1, which keeps Qt's fallback for any Latin text. Vera's licence lets no
    # modified font keep its name: the cut DejaVu Sans stands in its file (Qt stops loading its
    # faces at the first file missing).
    local fonts="$1/src/3rdparty/wasm" face
    for face in DejaVuSans DejaVuSansMono; do
        /usr/bin/python3 -m fontTools.subset "$fonts/$face.ttf" --unicodes=U+0020-007E,U+00A0-00FF \
            "--layout-features=*" --output-file="$fonts/$face.cut" >&2
        mv "$fonts/$face.cut" "$fonts/$face.ttf"
    done
    cp "$fonts/DejaVuSans.ttf" "$fonts/Vera.ttf"
    # Qt 6.4.2's common style takes QHash from the item views' headers, left out here.
    sed -i 's|^#include "qstyle_p.h"$|&\n#include <QtCore/qhash.h>|' \
        "$1/src/widgets/styles/qcommonstyle_p.h"
}

host_version="$(dpkg-query -W -f='${source:Version}' qt6-base-dev)"
upstream="${host_version%%+*}"
upstream="${upstream#*:}"
emscripten_version="$(cat /usr/share/emscripten/emscripten-version.txt)"
key="$(printf '%s\n' "$host_version" "$emscripten_version" "${qt_config[@]}" "$(declare -f adapt_source)" |
    sha256sum | cut -c1-12)"
prefix="$cache/qt-$upstream-wasm-$key"

if [ -f "$prefix/.complete" ]; then
    echo "$prefix"
    exit 0
fi

work="$cache/qt-build-wasm"
rm -rf "$work" "$prefix"
mkdir -p "$work"
bash "$root/scripts/qt-source.sh" "$work" >&2

adapt_source "$work/src"

{
    echo "Configuring Qt $upstream for WebAssembly in $work" >&2
    cmake -S "$work/src" -B "$work/build" -G Ninja -Wno-dev \
        -DCMAKE_TOOLCHAIN_FILE="$emscripten_toolchain" \
        -DCMAKE_INSTALL_PREFIX="$prefix" \
        -DQT_HOST_PATH=/usr \
        -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
        "${qt_config[@]}"
    cmake --build "$work/build" -j "$(nproc)"
    cmake --install "$work/build"
} >&2

printf '%s\n' "$host_version" "$emscripten_version" "${qt_config[@]}" >"$prefix/.complete"
rm -rf "$work"
echo "$prefix"
