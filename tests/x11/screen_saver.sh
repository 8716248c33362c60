#!/usr/bin/env bash
# The screen stays on during a drill, and only then, on an X server whose own screen saver has a
# 2-second timeout and no window manager: a kiosk with no desktop services at all, and a session
# whose only desktop service is the portal (a stand-in on a private bus). In each, the saver
# blanks the idle screen before any drill; a one-problem drill of 6 seconds keeps it on; the
# saver blanks again 2 seconds after the drill's end; and the end of the program in the middle
# of a drill gives the screen back too. With no window manager, the keyboard goes back to the
# main window each time the number dialog closes.
set -euo pipefail
program=${1:?usage: screen_saver.sh PROGRAM LAYOUT_POINTS SAVER_STATE FAKE_DESKTOP_SERVICE BUS_CONFIG}
layout_points=${2:?} saver_state=${3:?} fake_service=${4:?} bus_config=${5:?}
x11_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$x11_dir/lib.sh"

start_xvfb
xset s 2 0

state() { "$saver_state" | cut -d' ' -f1; }
expect_state() { # $1: on or off, $2: when
    local now
    now=$(state)
    [ "$now" = "$1" ] || fail "$mode: the screen saver is $now $2"
}
wait_for_state() { # $1: on or off within 5 s, $2: when
    for _ in $(seq 50); do [ "$(state)" = "$1" ] && return 0; sleep 0.1; done
    fail "$mode: the screen saver is not $1 $2"
}

# Sets the problem count and the waiting time through the number dialog.
answer() { # $1: the check box, $2: the number
    click_main "$1"
    wait_for_dialog
    sleep 0.3
    xdotool key BackSpace BackSpace BackSpace # the proposal, selected or not
    xdotool type "$2"
    xdotool key Return
    wait_for_no_dialog
    # With no window manager to do it, the program gives the keyboard back to the main window.
    for _ in $(seq 50); do [ "$(xdotool getwindowfocus)" = "$main" ] && return 0; sleep 0.1; done
    fail "$mode: the keyboard is not back on the main window after the dialog"
}

run_mode() {
    start_program
    answer CheckBox1 1 # もんだいすうをきめる: one problem
    answer CheckBox2 6 # まちじかんをきめる: 6 seconds
    sleep 3
    expect_state on "while no drill runs"
    click_main Button1 # Start: input, so the saver goes off, and the drill holds it off
    for t in 1 3 5; do
        sleep 2
        expect_state off "$t s into the drill"
    done
    wait_for_state on "after the drill's end"
    echo "PASS: $mode: the screen stays on from Start to the end of the drill, and only then"

    click_main Button1 # another drill, ended by Quit
    sleep 3
    expect_state off "during the second drill"
    click_main Button2
    wait_for_exit "$mode"
    wait_for_state on "after the program's end"
    echo "PASS: $mode: the program's end gives the screen back"
}

# A kiosk: no session bus, and nothing that could start one.
mode="no desktop services"
runtime=$(mktemp -d)
DBUS_SESSION_BUS_ADDRESS="" XDG_RUNTIME_DIR="$runtime" run_mode

# Only the desktop portal, which also takes the inhibition, for the main window.
mode="portal only"
start_session_bus "$bus_config" /dev/null
calls=$(mktemp)
"$fake_service" portal >"$calls" &
pids+=($!)
for _ in $(seq 50); do grep -q ready "$calls" && break; sleep 0.1; done
run_mode
main_id=$(printf 'x11:%x' "$main")
[ "$(grep -c "^Inhibit /org/freedesktop/portal/desktop $main_id 8 reason=" "$calls")" -eq 2 ] \
    || fail "portal only: not two Inhibit calls for $main_id: $(cat "$calls")"
[ "$(grep -c '^Close ' "$calls")" -eq 2 ] || fail "portal only: not two Close calls: $(cat "$calls")"
echo "PASS: portal only: the portal held the screen for the main window during both drills"
