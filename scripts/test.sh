#!/usr/bin/env bash
# Installs what is needed, checks that every C++ source keeps the checked-in format, then builds
# and runs every test: a release build with warnings as errors (the real program under valgrind
# among them), the same under AddressSanitizer and UndefinedBehaviorSanitizer, the fuzz target of
# the text-to-integer conversion, a build without the X11 libraries, on Debian 12 the release
# build and its tests on Debian 13 as well (scripts/debian13.sh), the Windows build with its
# installer, under Wine (scripts/windows.sh), and the web build in browsers (scripts/web.sh).
#   bash scripts/test.sh            all of that
#   bash scripts/test.sh release    the install, the format check and the release build's tests
# ZELVORIN_REQUIRE_FORMAT_CHECK=ON (CI) fails where the pinned formatter cannot check the format,
# instead of skipping the format check.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
jobs="$(nproc)"
stages="${1:-all}"
case "$stages" in
    all | release) ;;
    *)
        echo "usage: test.sh [all|release]" >&2
        exit 2
        ;;
esac
"$root/scripts/install-deps.sh" test
# The sources' formatter, from its lock file (cmake/format.cmake). Without it the format check is
# skipped, or fails where it is required.
npm ci --prefix "$root/tools/clang-format" --ignore-scripts --no-audit --no-fund \
    || echo "npm could not install the formatter of tools/clang-format" >&2

# On Debian 12 the full run also builds Qt for Windows and Qt Core for the web and makes the Debian
# 13 root, once per machine (kept in ~/.cache/zelvorin), the longest steps by far. They start now,
# in the background and at the lowest priority, and fill what the stages below leave of the two
# cores while they wait on tests and downloads; the stages that need them wait for them, the
# Windows and web stages in the order their Qt is ready. Where all are kept, this takes a moment.
debian12=false
if [ "$(. /etc/os-release && echo "${ID:-}-${VERSION_ID:-}")" = debian-12 ]; then
    debian12=true
fi
background=()
logs="$(mktemp -d)"
# Starts a job in the background, in a session of its own, to be ended with its compilers. Where
# the kernel shares the processor between sessions first (autogroups), the session itself gets the
# lowest priority too; the nice value alone would count only within it.
#   start_job NAME SCRIPT [ARGUMENT...]
start_job() {
    local name=$1
    shift
    nice -n 19 setsid bash -c 'echo 19 >/proc/self/autogroup 2>/dev/null || true; exec bash "$@"' \
        bash "$@" >"$logs/$name.log" 2>&1 &
    background+=("$name:$!")
}
if $debian12 && [ "$stages" = all ]; then
    "$root/scripts/install-deps.sh" windows
    "$root/scripts/install-deps.sh" web
    # The root is made as root; a developer's sudo cannot ask for a password in the background.
    if [ "$(id -u)" -eq 0 ]; then
        start_job debian13 "$root/scripts/debian13.sh" prepare
    fi
    start_job web "$root/scripts/web-qt.sh"
    start_job windows "$root/scripts/windows-qt.sh"
fi
# Ends the jobs still running when the run stops early.
trap 'for b in "${background[@]}"; do kill -- "-${b#*:}" 2>/dev/null || true; done; rm -rf "$logs"' EXIT
# Whether a background job still runs.
running() {
    local b
    for b in "${background[@]}"; do
        if [ "${b%%:*}" = "$1" ] && kill -0 "${b#*:}" 2>/dev/null; then
            return 0
        fi
    done
    return 1
}
# Waits for a background job; shows its log if it failed.
wait_for() {
    local b
    for b in "${background[@]}"; do
        if [ "${b%%:*}" = "$1" ] && ! wait "${b#*:}"; then
            cat "$logs/$1.log" >&2
            echo "The background job $1 failed" >&2
            exit 1
        fi
    done
}

# Runs the tests of a build folder. The Wayland tests run last, and one that fails runs once
# more: Qt 6.4's Wayland platform, on a slow or busy machine, now and then aborts inside the
# Wayland client library while a dialog opens or closes (wl_proxy_unref), before any code of
# ours talks Wayland. A fault of ours fails both runs.
#   run_tests BUILD_DIR [LABELS_TO_SKIP]
run_tests() {
    ctest --test-dir "$1" --output-on-failure -j "$jobs" -LE "wayland${2:+|$2}"
    ctest --test-dir "$1" --output-on-failure -j "$jobs" -L wayland --repeat until-pass:2 --no-tests=ignore
}

echo "== release build and tests"
cmake -S "$root" -B "$root/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZELVORIN_WERROR=ON \
    -DBUILD_TESTING=ON -DZELVORIN_BENCH=ON -DZELVORIN_REQUIRE_FORMAT_CHECK="${ZELVORIN_REQUIRE_FORMAT_CHECK:-OFF}"
cmake --build "$root/build" --target check_format
cmake --build "$root/build" -j "$jobs"
run_tests "$root/build"
if [ "$stages" = release ]; then
    exit 0
fi

echo "== sanitizer build and tests"
cmake -S "$root" -B "$root/build-sanitize" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DZELVORIN_WERROR=ON \
    -DZELVORIN_SANITIZE=ON -DZELVORIN_BENCH=OFF -DBUILD_TESTING=ON
cmake --build "$root/build-sanitize" -j "$jobs"
# Skips the tests labelled no-sanitize: checks of files, includes and the package, not of our code.
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 \
UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
LSAN_OPTIONS="suppressions=$root/tests/lsan.supp:print_suppressions=0" \
    run_tests "$root/build-sanitize" no-sanitize

echo "== fuzz target, bounded run"
cmake -S "$root/tests/fuzz" -B "$root/build-fuzz" -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DZELVORIN_WERROR=ON
cmake --build "$root/build-fuzz" -j "$jobs"
ctest --test-dir "$root/build-fuzz" --output-on-failure

echo "== build without the X11 libraries"
# As with a Qt that has no X11: the xcb libraries hidden from pkg-config, the program builds
# without the X server's screen saver, and the screen-saver inhibitor's tests pass.
no_pkg_config=$(mktemp -d)
PKG_CONFIG_LIBDIR="$no_pkg_config" cmake -S "$root" -B "$root/build-nox11" -G Ninja \
    -DCMAKE_BUILD_TYPE=Debug -DZELVORIN_WERROR=ON -DZELVORIN_BENCH=OFF -DBUILD_TESTING=ON
rmdir "$no_pkg_config"
if grep -q ZELVORIN_X11_SCREEN_SAVER "$root/build-nox11/build.ninja"; then
    echo "the build without the xcb libraries still builds the X server's way" >&2
    exit 1
fi
cmake --build "$root/build-nox11" -j "$jobs" --target zelvorin test_screen_saver
ctest --test-dir "$root/build-nox11" --output-on-failure -R '^test_screen_saver$'

# On Debian 13 the run above is the Debian 13 run. The Windows and web builds are made on Debian
# 12: their Qt is built from the source of Debian 12's Qt, with Debian 12's cross compilers, which
# is what they have been tried with.
if $debian12; then
    wait_for debian13
    bash "$root/scripts/debian13.sh"
    pending=(windows web)
    while [ ${#pending[@]} -gt 0 ]; do
        next=""
        for platform in "${pending[@]}"; do
            if ! running "$platform"; then
                next="$platform"
                break
            fi
        done
        if [ -z "$next" ]; then
            sleep 5
            continue
        fi
        wait_for "$next"
        if [ "$next" = windows ]; then
            echo "== Windows build and tests, under Wine"
            bash "$root/scripts/windows.sh" test
        else
            echo "== web build and tests, in Chromium, Firefox and WebKit"
            bash "$root/scripts/web.sh" test
        fi
        left=()
        for platform in "${pending[@]}"; do
            if [ "$platform" != "$next" ]; then
                left+=("$platform")
            fi
        done
        pending=("${left[@]}")
    done
else
    echo "== Skipping the Windows and web builds: they are made and tested on Debian 12" \
        "(scripts/windows.sh, scripts/web.sh)"
fi
