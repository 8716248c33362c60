#!/usr/bin/env bash
# The real program on a virtual display with a small window manager: the main window's caption
# and class, a drill started with the mouse, and the window closed in the middle of the
# drill as its close box does (the window manager sends WM_DELETE_WINDOW on Alt+F4). The
# program must end at once with exit code 0. A second case closes it with Quit; a third asks for
# the waiting time first: while that dialog is open the main window's close box does nothing.
set -euo pipefail
program=${1:?usage: program_window.sh PROGRAM}

fail() { echo "FAIL: $*" >&2; exit 1; }

exec 3< <(Xvfb -displayfd 1 -screen 0 1280x1024x24 -nolisten tcp 2>/dev/null & echo "pid $!")
read -r _ xvfb <&3
display=""
for _ in $(seq 100); do read -r -t 0.1 display <&3 && break; done
[ -n "$display" ] || fail "Xvfb did not start"
export DISPLAY=":$display"
openbox >/dev/null 2>&1 &
wm=$!
app=""
trap 'kill $app $wm $xvfb 2>/dev/null || true' EXIT
sleep 0.5

run_case() { # $1: how to close
    "$program" --style=windows -reverse -qwindowtitle bogus &
    app=$!
    window=$(timeout 10 xdotool search --sync --name '^Zelvorin Ver\.2\.12$' | head -1) \
        || fail "no window captioned 'Zelvorin Ver.2.12'"
    [ "$(xdotool getwindowname "$window")" = "Zelvorin Ver.2.12" ] || fail "caption"
    # Taskbars match the window to the desktop entry by its class (StartupWMClass there).
    xprop -id "$window" WM_CLASS | grep -q '"zelvorin", "zelvorin"' || fail "window class"
    xdotool windowactivate --sync "$window" >/dev/null 2>&1 || true
    # Start (at 219,683 of the client area): a drill runs.
    xdotool mousemove --window "$window" 219 683 click 1
    sleep 1
    case "$1" in
        closebox) xdotool key --clearmodifiers alt+F4 ;;
        quit) xdotool mousemove --window "$window" 528 683 click 1 ;;
        modal)
            xdotool mousemove --window "$window" 471 583 click 1 # まちじかんをきめる
            dialog=$(timeout 10 xdotool search --sync --name "$(printf '^\u304b\u305a\u306e')" | head -1) \
                || fail "modal: the dialog did not open"
            wmctrl -i -c "$window" # the main window's close box, while the dialog asks
            sleep 1
            kill -0 "$app" 2>/dev/null || fail "modal: the main window closed behind its dialog"
            wmctrl -i -c "$dialog" # the dialog's own close box closes only the dialog
            sleep 1
            kill -0 "$app" 2>/dev/null || fail "modal: closing the dialog ended the program"
            wmctrl -i -c "$window"
            ;;
    esac
    for _ in $(seq 50); do kill -0 "$app" 2>/dev/null || break; sleep 0.1; done
    kill -0 "$app" 2>/dev/null && fail "$1: the program is still running 5 s after the close"
    wait "$app" && code=0 || code=$?
    [ "$code" -eq 0 ] || fail "$1: exit code $code"
    echo "PASS: $1 ends the program with exit code 0"
}

run_case closebox
run_case quit
run_case modal
