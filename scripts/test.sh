#!/usr/bin/env bash
# Installs what is needed, checks that every C++ source keeps the checked-in format, then builds
# and runs every test: a release build with warnings as errors (the real program under valgrind
# among them), the same under AddressSanitizer and UndefinedBehaviorSanitizer, the fuzz target of
# the text-to-integer conversion, and the Windows build with its installer, under Wine.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
jobs="$(nproc)"
"$root/scripts/install-deps.sh" test

echo "== release build and tests"
cmake -S "$root" -B "$root/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZELVORIN_WERROR=ON \
    -DBUILD_TESTING=ON -DZELVORIN_BENCH=ON
cmake --build "$root/build" --target check_format
cmake --build "$root/build" -j "$jobs"
ctest --test-dir "$root/build" --output-on-failure -j "$jobs"

echo "== sanitizer build and tests"
cmake -S "$root" -B "$root/build-sanitize" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DZELVORIN_WERROR=ON \
    -DZELVORIN_SANITIZE=ON -DZELVORIN_BENCH=OFF -DBUILD_TESTING=ON
cmake --build "$root/build-sanitize" -j "$jobs"
# Skips the tests labelled no-sanitize: checks of files, includes and the package, not of our code.
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 \
UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
LSAN_OPTIONS="suppressions=$root/tests/lsan.supp:print_suppressions=0" \
    ctest --test-dir "$root/build-sanitize" --output-on-failure -j "$jobs" -LE no-sanitize

echo "== fuzz target, bounded run"
cmake -S "$root/tests/fuzz" -B "$root/build-fuzz" -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DZELVORIN_WERROR=ON
cmake --build "$root/build-fuzz" -j "$jobs"
ctest --test-dir "$root/build-fuzz" --output-on-failure

echo "== Windows build and tests, under Wine"
bash "$root/scripts/windows.sh" test
