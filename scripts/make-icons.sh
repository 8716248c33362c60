#!/usr/bin/env bash
# Rewrites resources/zelvorin.ico, the icon of Windows builds, and the web site's icons in
# resources/web/icons/ from resources/zelvorin.xpm. Run it after changing the XPM and commit the
# files: test_windows_resources and test_web_site fail while they differ. The PNG icons of the Linux desktop need no such step; every build draws them anew.
#
#   bash scripts/make-icons.sh [BUILD-DIR]     (default: build)
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${1:-$root/build}"
if [ ! -f "$build/CMakeCache.txt" ]; then
    cmake -S "$root" -B "$build" -G Ninja
fi
cmake --build "$build" --target update_windows_icon update_web_icons
