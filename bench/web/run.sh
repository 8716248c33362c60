#!/usr/bin/env bash
# The web build's benchmark: builds the site (scripts/web.sh build) and measures its files' sizes
# and the first frame's time, cold and warm, in headless Chromium (load.mjs). Writes
# bench/results/web.txt.
#   bash bench/web/run.sh [RUNS]      (default: 5 of each)
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
bash "$root/scripts/web.sh" build
(cd "$root/tests/web" && npm ci --no-audit --no-fund --loglevel=error)
{
    echo "# the web site's files and first frame -- $(date -u '+%Y-%m-%d %H:%M UTC'), $(nproc) cores," \
        "load average before: $(cut -d' ' -f1-3 /proc/loadavg)"
    node "$root/bench/web/load.mjs" "$root/build-web/site" "${1:-5}"
} | tee "$root/bench/results/web.txt"
