#!/usr/bin/env bash
# Runs the program's own benchmarks from a Release build and writes their figures, each with the
# machine's load before and after, to bench/results/: start-up against the plain-Qt twin on a
# virtual display (startup.txt), keeping the screen on there (screen_saver.txt), a Start click
# of each kind (drill.txt) and the timetable of a one-minute drill on the real timer
# (timetable.txt).
#
#   bench/startup/run.sh [BUILD_DIR] [RUNS]     defaults: build-bench, 21 runs of each program
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
build="$(cd "${1:-$root/build-bench}" && pwd)"
runs="${2:-21}"
results="$root/bench/results"
mkdir -p "$results"
export LC_ALL=C.UTF-8

load() { cut -d' ' -f1-3 /proc/loadavg; }
header() { echo "# $1 -- $(date -u '+%Y-%m-%d %H:%M UTC'), $(nproc) cores, load average before: $(load)"; }
footer() { echo "# load average after: $(load)"; }

# One Xvfb, no window manager, for both programs of the start-up comparison.
tmp="$(mktemp -d)"
xvfb=""
trap '[ -z "$xvfb" ] || kill "$xvfb" 2>/dev/null || true; rm -rf "$tmp"' EXIT
mkdir -m 700 "$tmp/runtime"
export XDG_RUNTIME_DIR="$tmp/runtime"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$tmp/display" 2>/dev/null &
xvfb=$!
for _ in $(seq 100); do [ -s "$tmp/display" ] && break; sleep 0.1; done
[ -s "$tmp/display" ] || { echo "Xvfb did not start" >&2; exit 1; }
{
    header "start-up to the first painted main window, Xvfb, no window manager, $runs runs each"
    DISPLAY=":$(head -1 "$tmp/display")" QT_QPA_PLATFORM=xcb \
        "$build/bench/bench_startup_harness" "$build/bench/bench_startup_zelvorin" \
        "$build/bench/bench_startup_twin" "$runs"
    footer
} | tee "$results/startup.txt"
{
    header "keeping the screen on, X server with no desktop services, Xvfb"
    DISPLAY=":$(head -1 "$tmp/display")" QT_QPA_PLATFORM=xcb DBUS_SESSION_BUS_ADDRESS= \
        "$build/bench/bench_screen_saver" -minimumvalue 200
    footer
} | tee "$results/screen_saver.txt"
kill "$xvfb"
wait "$xvfb" 2>/dev/null || true
xvfb=""

export QT_QPA_PLATFORM=offscreen
{
    header "a Start click (Button1Click) of each kind, offscreen"
    "$build/bench/bench_drill" -minimumvalue 200
    footer
} | tee "$results/drill.txt"
{
    header "timetable of a drill on the real timer, offscreen"
    "$build/bench/bench_timetable"
    footer
} | tee "$results/timetable.txt"
