#!/usr/bin/env bash
# The real program on a virtual display with a small window manager: the main window's caption
# and class, a drill started with the mouse, and the window closed in the middle of the
# drill as its close box does (the window manager sends WM_DELETE_WINDOW on Alt+F4). The
# program must end at once with exit code 0. A second case closes it with Quit; a third asks for
# the waiting time first: while that dialog is open the main window's close box does nothing.
set -euo pipefail
program=${1:?usage: program_window.sh PROGRAM LAYOUT_POINTS} layout_points=${2:?}
x11_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$x11_dir/lib.sh"

start_xvfb
start_openbox

run_case() { # $1: how to close
    start_program --style=windows -reverse -qwindowtitle bogus
    [ "$(xdotool getwindowname "$main")" = "Zelvorin Ver.2.12" ] || fail "caption"
    # Taskbars match the window to the desktop entry by its class (StartupWMClass there).
    xprop -id "$main" WM_CLASS | grep -q '"zelvorin", "zelvorin"' || fail "window class"
    xdotool windowactivate --sync "$main" >/dev/null 2>&1 || true
    # Alt+F4 goes to the active window.
    for _ in $(seq 50); do
        [ "$(xdotool getactivewindow 2>/dev/null)" = "$main" ] && break
        sleep 0.1
    done
    [ "$(xdotool getactivewindow 2>/dev/null)" = "$main" ] || fail "the main window is not active"
    click_main Button1 # Start: a drill runs
    sleep 1
    case "$1" in
        closebox) xdotool key --clearmodifiers alt+F4 ;;
        quit) click_main Button2 ;;
        modal)
            click_main CheckBox2 # まちじかんをきめる
            wait_for_dialog
            wmctrl -i -c "$main" # the main window's close box, while the dialog asks
            sleep 1
            kill -0 "$app" 2>/dev/null || fail "modal: the main window closed behind its dialog"
            wmctrl -i -c "$dialog" # the dialog's own close box closes only the dialog
            sleep 1
            kill -0 "$app" 2>/dev/null || fail "modal: closing the dialog ended the program"
            wmctrl -i -c "$main"
            ;;
    esac
    wait_for_exit "$1"
    echo "PASS: $1 ends the program with exit code 0"
}

run_case closebox
run_case quit
run_case modal
