#!/usr/bin/env bash
# Builds Zelvorin for 64-bit Windows on Debian and tests it under Wine:
#   bash scripts/windows.sh [build|test|installer]     (default: test)
#   build      the program, its tests and the installer build-windows/zelvorin-<version>-setup.exe
#   test       build, then every Windows test under Wine on a virtual display
#   installer  build, then only the installer
# The Windows Qt is built from Debian's source once per machine (scripts/windows-qt.sh, about 45
# minutes of CPU time, 27 minutes on two cores) and kept in ~/.cache/zelvorin.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$root/build-windows"
step="${1:-test}"
case "$step" in build | test | installer) ;; *)
    echo "usage: windows.sh [build|test|installer]" >&2
    exit 2
    ;;
esac

"$root/scripts/install-deps.sh" windows
qt="$("$root/scripts/windows-qt.sh")"

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DZELVORIN_WERROR=ON \
    -DCMAKE_TOOLCHAIN_FILE="$qt/lib/cmake/Qt6/qt.toolchain.cmake" \
    -DQT_CHAINLOAD_TOOLCHAIN_FILE="$root/cmake/mingw-w64.cmake" \
    -DBUILD_TESTING="$([ "$step" = installer ] && echo OFF || echo ON)" -DZELVORIN_BENCH=OFF
cmake --build "$build" -j "$(nproc)"
cmake --build "$build" --target windows_installer
[ "$step" = test ] || exit 0

# Wine's programs need an X display, even those without a window; the tests run on one of
# their own, in the build's own Wine prefix, set up once before they start.
source "$root/tests/x11/lib.sh"
start_xvfb
export WINEPREFIX="$build/wine-prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
trap 'cleanup; wineserver -k 2>/dev/null || true' EXIT
wineboot --init >/dev/null 2>&1
wineserver -w
ctest --test-dir "$build" --output-on-failure -j "$(nproc)"
