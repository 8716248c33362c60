#!/usr/bin/env bash
# Two monitors side by side, and a window manager that places the program's number dialog on
# the second one. The number dialog comes up on the main window's monitor all the same, at the
# offset it was given: at its first opening, after the main window moved to the other monitor,
# and after it moved back. Moved to the other monitor by the user the moment it is up, it stays
# where the user put it.
set -euo pipefail
program=${1:?usage: two_monitors.sh PROGRAM LAYOUT_POINTS} layout_points=${2:?}
x11_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$x11_dir/lib.sh"

start_two_monitors
start_openbox "$x11_dir/openbox-dialog-on-monitor-2.xml"
start_program

# The monitor (1 or 2) the dialog stands on, checked to lie wholly on it and centred across it,
# as the window manager put it on the other one.
dialog_monitor() {
    local x y
    read -r x y < <(client_position "$dialog")
    local middle=$((x + 339 / 2)) monitor=1 left=0
    if [ "$x" -ge 1280 ]; then monitor=2; left=1280; fi
    [ "$x" -ge "$left" ] && [ $((x + 339)) -le $((left + 1280)) ] \
        || fail "$1: the dialog at $x $y stands across both monitors"
    [ $((middle - left - 640)) -ge -3 ] && [ $((middle - left - 640)) -le 3 ] \
        || fail "$1: the dialog at $x $y is not at the window manager's offset"
    echo "$monitor"
}

ask() { # $1: what is checked; $2: the monitor expected
    click_main CheckBox2 # まちじかんをきめる
    wait_for_dialog
    sleep 1
    local monitor
    monitor=$(dialog_monitor "$1")
    [ "$monitor" -eq "$2" ] || fail "$1: the dialog is on monitor $monitor, the main window on $2"
    echo "PASS: $1: the dialog is on monitor $2 with the main window"
    wmctrl -i -c "$dialog"
    wait_for_no_dialog
    click_main CheckBox2
    sleep 0.3
}

xdotool windowmove "$main" 100 100
sleep 0.5
ask "first opening" 1
xdotool windowmove "$main" 1400 100
sleep 0.5
ask "the main window moved to the right" 2
xdotool windowmove "$main" 100 100
sleep 0.5
ask "and back to the left" 1

# The user drags the dialog onto the other monitor as soon as the program has put it on the
# main window's. The window manager tells the program of a drag once, as it ends, as it tells
# of this move.
exec 4< <(exec xprop -root -spy _NET_ACTIVE_WINDOW 2>/dev/null)
pids+=($!)
read -r _ <&4 # the main window, active now
click_main CheckBox2
while read -r line <&4; do # the dialog the moment it is the active window
    dialog=$((${line##* }))
    [ "$dialog" != "$main" ] && [ "$dialog" != 0 ] && break
done
for _ in $(seq 100); do
    read -r x y < <(client_position "$dialog")
    [ "$x" -lt 1280 ] && break
done
[ "$x" -lt 1280 ] || fail "moved at once: the dialog did not come to monitor 1"
xdotool windowmove "$dialog" $((x + 1280)) "$y"
sleep 1
read -r now_x now_y < <(client_position "$dialog")
[ "$now_x $now_y" = "$((x + 1280)) $y" ] \
    || fail "moved at once: the dialog went back to $now_x $now_y from $((x + 1280)) $y, where the user put it"
echo "PASS: moved at once: the dialog stays on monitor 2 where the user put it"
