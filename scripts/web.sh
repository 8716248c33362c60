#!/usr/bin/env bash
# Builds Zelvorin for the web (WebAssembly) into a site of static files, tests it in browsers, or
# serves it for a try on this machine:
#   bash scripts/web.sh [build|test|serve]     (default: build)
#   build   the site, in build-web/site: copy that folder to any web server
#   test    build, then drive the real page in Chromium (headless), Firefox and WebKit (on a
#           virtual display) as the devices send input (tests/web/)
#   serve   build, then serve the site on http://127.0.0.1:8080 until Ctrl+C
# Qt Core for WebAssembly is built from Debian's source once per machine (scripts/web-qt.sh) and
# kept in ~/.cache/zelvorin.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$root/build-web"
step="${1:-build}"
case "$step" in build | test | serve) ;; *)
    echo "usage: web.sh [build|test|serve]" >&2
    exit 2
    ;;
esac

"$root/scripts/install-deps.sh" web
source "$root/scripts/lib.sh"
source "$root/scripts/emscripten-env.sh"
qt="$("$root/scripts/web-qt.sh")"

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=MinSizeRel -DZELVORIN_WERROR=ON \
    -DCMAKE_TOOLCHAIN_FILE="$qt/lib/cmake/Qt6/qt.toolchain.cmake" \
    -DQT_CHAINLOAD_TOOLCHAIN_FILE="$emscripten_toolchain"
cmake --build "$build" -j "$(nproc)"

case "$step" in
serve)
    echo "Serving the site in $build/site; stop with Ctrl+C."
    exec /usr/bin/python3 "$root/tests/web/serve.py" "$build/site" 8080
    ;;
test)
    (cd "$root/tests/web" && npm ci --no-audit --no-fund --loglevel=error)
    # Firefox and WebKitGTK's browser run on a virtual display, Chromium headless.
    source "$root/tests/x11/lib.sh"
    start_xvfb 1366x768
    node "$root/tests/web/browsers.mjs" "$build/site" "$build/screenshots"
    ;;
esac
