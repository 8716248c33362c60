#!/usr/bin/env bash
# The main window on laptops and small monitors with a panel, under a window manager, at the
# desktop's scaling: framed, it stands wholly inside the screen less the panel, so both buttons
# show their whole captions. Where it fits, it is exactly its designed size times the scaling.
# The panel is the window manager's margin, which it leaves out of the work area as it leaves
# out a panel.
set -euo pipefail
program=${1:?usage: screen_fit.sh PROGRAM LAYOUT_POINTS} layout_points=${2:?}
x11_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$x11_dir/lib.sh"

config=$(mktemp -d)
trap 'cleanup; rm -rf "$config"' EXIT

# Whether the main window with its frame lies inside the work area; sets x, y, width, height.
inside_work_area() {
    local left right top bottom area_width area_height
    read -r x y < <(client_position "$main")
    read -r width height < <(client_size "$main")
    IFS=', ' read -r left right top bottom < <(xprop -id "$main" _NET_FRAME_EXTENTS | sed 's/.*= //')
    read -r _ _ area_width area_height _ < <(xprop -root _NET_WORKAREA | sed 's/.*= //; s/,//g')
    [ $((x - left)) -ge 0 ] && [ $((y - top)) -ge 0 ] && [ $((x + width + right)) -le "$area_width" ] \
        && [ $((y + height + bottom)) -le "$area_height" ]
}

# $1: the screen, $2: the panel's height at the bottom, $3: the scaling, $4: the client size
# expected, or "fitted" where the window does not fit as designed.
run_case() {
    local case="$1 with a panel of $2 at $3"
    pids=()
    start_xvfb "$1"
    cat >"$config/rc.xml" <<XML
<?xml version="1.0" encoding="UTF-8"?>
<openbox_config xmlns="http://openbox.org/3.4/rc">
  <margins><top>0</top><bottom>$2</bottom><left>0</left><right>0</right></margins>
</openbox_config>
XML
    start_openbox "$config/rc.xml"
    QT_SCALE_FACTOR=$3 start_program
    # The program fits the window again once the window manager has framed it.
    for _ in $(seq 50); do
        inside_work_area && break
        sleep 0.1
    done
    inside_work_area || fail "$case: the framed window at $x $y, $width x $height, leaves the work area"
    [ "$4" = fitted ] || [ "$width x $height" = "$4" ] || fail "$case: the window is $width x $height, not $4"
    echo "PASS: $case: $width x $height, inside the work area"
    cleanup
}

run_case 1920x1080 32 1.5 fitted
run_case 1366x768 40 1 fitted
run_case 1280x720 32 1 fitted
run_case 1920x1080 32 1 "714 x 760"
run_case 2560x1600 0 2 "1428 x 1520"
