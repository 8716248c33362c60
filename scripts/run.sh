#!/usr/bin/env bash
# Installs what is needed, builds Zelvorin and starts it.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$root/scripts/install-deps.sh" run
cmake -S "$root" -B "$root/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=OFF -DZELVORIN_BENCH=OFF
cmake --build "$root/build" --target zelvorin
exec "$root/build/ui/zelvorin"
