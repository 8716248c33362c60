#!/usr/bin/env bash
# The number dialog under a window manager, as a desktop shows it: the main window's dialog
# (transient for it, a dialog window, one taskbar entry for the program), reopened exactly where
# the user dragged it, and no further off at each later opening; closed while maximised, it
# reopens at its normal size and place.
set -euo pipefail
program=${1:?usage: dialog_window.sh PROGRAM LAYOUT_POINTS} layout_points=${2:?}
x11_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$x11_dir/lib.sh"

start_xvfb
start_openbox
start_program

open_dialog() { # CheckBox2 (まちじかんをきめる) asks each time it is ticked
    click_main CheckBox2
    wait_for_dialog
    sleep 0.5
}
close_dialog() { # with its close box, then untick the box again
    wmctrl -i -c "$dialog"
    wait_for_no_dialog
    click_main CheckBox2
    sleep 0.3
}

open_dialog
xprop -id "$dialog" WM_TRANSIENT_FOR | grep -qi "# $(printf '0x%x' "$main")\$" \
    || fail "the dialog is not transient for the main window: $(xprop -id "$dialog" WM_TRANSIENT_FOR)"
xprop -id "$dialog" _NET_WM_WINDOW_TYPE | grep -q "= _NET_WM_WINDOW_TYPE_DIALOG" \
    || fail "the dialog's window type: $(xprop -id "$dialog" _NET_WM_WINDOW_TYPE)"
# What a taskbar lists: managed windows that are neither transient for another nor skipped.
entries=0
for w in $(xprop -root _NET_CLIENT_LIST | grep -o '0x[0-9a-f]*'); do
    xprop -id "$w" WM_TRANSIENT_FOR | grep -q "window id" && continue
    xprop -id "$w" _NET_WM_STATE | grep -q SKIP_TASKBAR && continue
    entries=$((entries + 1))
done
[ "$entries" -eq 1 ] || fail "$entries taskbar entries while the dialog is open"
echo "PASS: the dialog is the main window's, with one taskbar entry"

# Drag it by its title bar, as a user does.
read -r x y < <(client_position "$dialog")
xdotool mousemove $((x + 100)) $((y - 8)) mousedown 1 sleep 0.2 mousemove $((x + 180)) $((y + 90)) \
    sleep 0.2 mousemove $((x + 250)) $((y + 152)) sleep 0.2 mouseup 1
sleep 0.5
read -r dragged_x dragged_y < <(client_position "$dialog")
[ "$dragged_x $dragged_y" = "$((x + 150)) $((y + 160))" ] \
    || fail "the drag went to $dragged_x $dragged_y, not $((x + 150)) $((y + 160))"
for opening in second third; do
    close_dialog
    open_dialog
    read -r now_x now_y < <(client_position "$dialog")
    [ "$now_x $now_y" = "$dragged_x $dragged_y" ] \
        || fail "the $opening opening is at $now_x $now_y, not where it was left ($dragged_x $dragged_y)"
done
echo "PASS: the dialog reopens where it was dragged"

# Maximised with the window manager (its title bar's button) and closed so.
wmctrl -i -r "$dialog" -b add,maximized_vert,maximized_horz
sleep 0.5
read -r width height < <(client_size "$dialog")
[ "$width" -gt 339 ] || fail "the dialog did not maximise: $width x $height"
close_dialog
open_dialog
read -r width height < <(client_size "$dialog")
read -r now_x now_y < <(client_position "$dialog")
[ "$width $height $now_x $now_y" = "339 403 $dragged_x $dragged_y" ] \
    || fail "closed maximised, it reopens $width x $height at $now_x $now_y, not 339 x 403 at $dragged_x $dragged_y"
echo "PASS: closed maximised, the dialog reopens at its normal size and place"
