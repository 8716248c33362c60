#!/usr/bin/env bash
# Builds Qt for 64-bit Windows from Debian's own qtbase source, once per machine, and prints the
# folder it is installed in. Debian packages no Qt for Windows, but its qtbase source cross-builds
# with MinGW-w64, using the installed Linux Qt of the same version as the host tools.
#
# The result is kept in a cache outside the source tree (ZELVORIN_CACHE, by default
# ~/.cache/zelvorin), in a folder named after Qt's version and a hash of the configuration
# below, the toolchain file and the compiler's version: a change to any of them builds anew.
# The build takes about 45 minutes of CPU time (27 minutes on two cores); a cached Qt is found
# in a moment.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cache="${ZELVORIN_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/zelvorin}"
toolchain="$root/cmake/mingw-w64.cmake"

# Only what the program and its tests use: Core, Gui, Widgets and Test, the windows and offscreen
# platforms, the Windows styles. Everything the DLLs would need from elsewhere is bundled, so
# they depend on Windows and the MinGW runtime alone.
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
)

host_version="$(dpkg-query -W -f='${source:Version}' qt6-base-dev)"
upstream="${host_version%%+*}"
upstream="${upstream#*:}"
compiler_version="$(x86_64-w64-mingw32-g++-posix -dumpfullversion)"
key="$(printf '%s\n' "$host_version" "$compiler_version" "${qt_config[@]}" | cat - "$toolchain" |
    sha256sum | cut -c1-12)"
prefix="$cache/qt-$upstream-mingw-$key"

if [ -f "$prefix/.complete" ]; then
    echo "$prefix"
    exit 0
fi

work="$cache/qt-build"
rm -rf "$work" "$prefix"
mkdir -p "$work"

bash "$root/scripts/qt-source.sh" "$work" >&2

{
    echo "Configuring Qt $upstream for Windows in $work" >&2
    cmake -S "$work/src" -B "$work/build" -G Ninja -Wno-dev \
        -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
        -DCMAKE_INSTALL_PREFIX="$prefix" \
        -DQT_HOST_PATH=/usr \
        -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
        "${qt_config[@]}"
    cmake --build "$work/build" -j "$(nproc)"
    cmake --install "$work/build" --strip
} >&2

printf '%s\n' "$host_version" "$compiler_version" "${qt_config[@]}" >"$prefix/.complete"
rm -rf "$work"
echo "$prefix"
