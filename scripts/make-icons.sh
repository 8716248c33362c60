#!/usr/bin/env bash
# Rewrites resources/zelvorin.ico, the icon of Windows builds, from resources/zelvorin.xpm.
# Run it after changing the XPM and commit both files: test_windows_resources fails while they
# differ. The PNG icons of the Linux desktop need no such step; every build draws them anew.
#
#   bash scripts/make-icons.sh [BUILD-DIR]     (default: build)
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${1:-$root/build}"
if [ ! -f "$build/CMakeCache.txt" ]; then
    cmake -S "$root" -B "$build" -G Ninja
fi
cmake --build "$build" --target update_windows_icon
