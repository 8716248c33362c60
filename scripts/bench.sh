#!/usr/bin/env bash
# Builds the benchmarks in Release and runs them; the figures go to bench/results/.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$root/scripts/install-deps.sh" test
cmake -S "$root" -B "$root/build-bench" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF
cmake --build "$root/build-bench" -j "$(nproc)"
mkdir -p "$root/bench/results"
export QT_QPA_PLATFORM=offscreen LC_ALL=C.UTF-8
"$root/build-bench/bench/bench_engine" -minimumvalue 200 | tee "$root/bench/results/engine.txt"
# Start-up against the plain-Qt twin (Xvfb), a Start click of each kind, the real-time timetable.
"$root/bench/startup/run.sh" "$root/build-bench"
