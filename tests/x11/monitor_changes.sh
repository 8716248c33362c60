#!/usr/bin/env bash
# The main window on a laptop of 1920 × 1080 with a projector of 800 × 600 on its right (the X.Org
# server's dummy monitors, set with xrandr), without a window manager and with one. Dropped where
# its middle lies on the projector and, fitted to the projector, on the laptop, it is fitted once
# and stands wholly on the projector, instead of being resized back and forth between the two
# for as long as it stays there. Dragged back onto the laptop near its bottom edge, it grows back
# inside it. When the laptop changes under it (a lower resolution, a panel that takes part of it)
# it is fitted again, inside what is left.
set -euo pipefail
program=${1:?usage: monitor_changes.sh PROGRAM LAYOUT_POINTS} layout_points=${2:?}
x11_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$x11_dir/lib.sh"

config=$(mktemp -d)
trap 'cleanup; rm -rf "$config"' EXIT

# openbox's configuration with a panel of $1 pixels along the bottom: its margin, which it leaves
# out of the work area as it leaves out a panel.
write_panel() {
    cat >"$config/rc.xml" <<XML
<?xml version="1.0" encoding="UTF-8"?>
<openbox_config xmlns="http://openbox.org/3.4/rc">
  <margins><top>0</top><bottom>$1</bottom><left>0</left><right>0</right></margins>
</openbox_config>
XML
}

# Sets x, y, width, height (the client area) and the frame's left, right, top, bottom extents.
read_main() {
    read -r x y < <(client_position "$main")
    read -r width height < <(client_size "$main")
    left=0 right=0 top=0 bottom=0
    if xprop -id "$main" _NET_FRAME_EXTENTS | grep -q =; then
        IFS=', ' read -r left right top bottom < <(xprop -id "$main" _NET_FRAME_EXTENTS | sed 's/.*= //')
    fi
}

# Whether the framed main window lies wholly inside the area "X Y WIDTH HEIGHT".
inside() {
    read_main
    [ $((x - left)) -ge "$1" ] && [ $((y - top)) -ge "$2" ] && [ $((x + width + right)) -le $(($1 + $3)) ] \
        && [ $((y + height + bottom)) -le $(($2 + $4)) ]
}

# Waits up to 5 s until the framed main window lies inside the area "X Y WIDTH HEIGHT" ($2..$5);
# $1 says what is checked.
expect_inside() {
    local what=$1
    shift
    for _ in $(seq 50); do
        inside "$@" && break
        sleep 0.1
    done
    inside "$@" || fail "$case: $what: the window at $x $y, $width x $height, framed $left $right $top $bottom, leaves $*"
    echo "PASS: $case: $what: $width x $height at $x $y, inside $*"
}

run_case() { # $1: "bare" or "openbox"
    case="$1"
    pids=()
    start_two_monitors
    xrandr --output DUMMY0 --mode 1920x1080 --pos 0x0 --output DUMMY1 --mode 800x600 --pos 1920x0
    if [ "$1" = openbox ]; then
        write_panel 0
        start_openbox "$config/rc.xml"
    fi
    start_program
    xdotool windowmove "$main" 100 100
    expect_inside "on the laptop" 0 0 1920 1080

    # Every change of the window's place or size reaches it as a configure event.
    exec 5< <(timeout 3 xev -id "$main" -event structure)
    pids+=($!)
    sleep 0.3
    xdotool windowmove "$main" 1600 100
    local configures
    configures=$(grep -c ConfigureNotify <&5 || true)
    [ "$configures" -le 4 ] || fail "$case: dropped across the edge, the window was configured $configures times in 3 s"
    echo "PASS: $case: dropped across the edge, the window was configured $configures times in 3 s"
    expect_inside "dropped across the edge" 1920 0 800 600

    xdotool windowmove "$main" 100 700
    expect_inside "dragged back near the laptop's bottom edge" 0 0 1920 1080
    [ "$width x $height" = "714 x 760" ] || fail "$case: back on the laptop the window is $width x $height"

    xrandr --output DUMMY0 --mode 1024x768
    expect_inside "the laptop switched to 1024x768" 0 0 1024 768
    xrandr --output DUMMY0 --mode 1920x1080
    expect_inside "the laptop back at 1920x1080" 0 0 1920 1080

    if [ "$1" = openbox ]; then
        xdotool windowmove "$main" 100 250
        expect_inside "moved down" 0 0 1920 1080
        write_panel 300
        openbox --reconfigure
        expect_inside "a panel of 300 added" 0 0 1920 780
    fi
    cleanup
}

run_case bare
run_case openbox
