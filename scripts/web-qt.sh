#!/usr/bin/env bash
# Builds Qt Core for WebAssembly from Debian's own qtbase source with Debian's emscripten, once
# per machine (scripts/lib.sh), and prints the folder it is installed in. Debian packages no Qt
# for the web.
#
# The page's controls are its own elements, so the program needs Qt Core alone: QString, QObject,
# QTimer and the event dispatcher that runs on the browser's loop. Static, without threads and
# without SIMD (which older tablets' browsers lack), optimised for size, and without the parts of
# Core the program never calls, which would otherwise cost bytes or build time.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
source "$root/scripts/lib.sh"
source "$root/scripts/emscripten-env.sh"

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
    -DFEATURE_system_doubleconversion=OFF
    -DFEATURE_system_libb2=OFF
    # Core alone.
    -DFEATURE_gui=OFF
    -DFEATURE_widgets=OFF
    -DFEATURE_testlib=OFF
    -DFEATURE_dbus=OFF
    -DFEATURE_sql=OFF
    -DFEATURE_network=OFF
    -DFEATURE_printsupport=OFF
    -DFEATURE_concurrent=OFF
    -DFEATURE_xml=OFF
    -DFEATURE_zstd=OFF
    -DFEATURE_icu=OFF
    # Parts of Core the program never uses.
    -DFEATURE_animation=OFF
    -DFEATURE_easingcurve=OFF
    -DFEATURE_itemmodel=OFF
    -DFEATURE_mimetype=OFF
    -DFEATURE_mimetype_database=OFF
    -DFEATURE_settings=OFF
    -DFEATURE_translation=OFF
    -DFEATURE_timezone=OFF
    -DFEATURE_xmlstream=OFF
    -DFEATURE_commandlineparser=OFF
    -DFEATURE_filesystemwatcher=OFF
    -DFEATURE_sharedmemory=OFF
    -DFEATURE_systemsemaphore=OFF
    -DFEATURE_library=OFF
    -DFEATURE_jalalicalendar=OFF
    -DFEATURE_hijricalendar=OFF
    -DFEATURE_islamiccivilcalendar=OFF
)
qt_install_options=()

emscripten_version="$(cat /usr/share/emscripten/emscripten-version.txt)"
build_cached_qt wasm "$emscripten_toolchain" "$emscripten_version"
