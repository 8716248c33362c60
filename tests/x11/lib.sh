# Shared by the real-window tests: a virtual X display, a window manager, and the program's
# windows found and driven as a user would. Source it; every process it starts ends on exit.

fail() { echo "FAIL: $*" >&2; exit 1; }

pids=()
cleanup() { kill "${pids[@]}" 2>/dev/null || true; }
trap cleanup EXIT

# Starts an X server that picks a free display and exports DISPLAY. $@: the server's command
# line before -displayfd (Xvfb, or Xorg with its options). Servers started at the same moment
# by tests run in parallel can pick the same display, and the loser ends: it is tried again.
start_x_server() {
    local display="" attempt server
    for attempt in 1 2 3 4 5; do
        exec 3< <("$@" -displayfd 1 -nolisten tcp 2>/dev/null & echo "pid $!")
        read -r _ server <&3
        pids+=("$server")
        for _ in $(seq 100); do
            read -r -t 0.1 display <&3 && break
            kill -0 "$server" 2>/dev/null || break
        done
        [ -n "$display" ] && break
        sleep 0.$((RANDOM % 5))
    done
    [ -n "$display" ] || fail "the X server did not start: $*"
    export DISPLAY=":$display"
}

# One monitor, of 1280 × 1024 or of the size given ($1: WIDTHxHEIGHT). -noreset keeps the
# server's settings (the screen saver's timeout) when the last client goes.
start_xvfb() { start_x_server Xvfb -noreset -screen 0 "${1:-1280x1024}x24"; }

# Two monitors of 1280 × 1024 side by side, on the X.Org server with its dummy driver.
start_two_monitors() {
    local log
    log=$(mktemp -d)
    start_x_server /usr/lib/xorg/Xorg -config "$x11_dir/two_monitors.conf" -noreset -novtswitch \
        -sharevts -logfile "$log/xorg.log"
}

# Starts a private session bus by its configuration file ($1), its messages to the file $2, and
# exports its address. dbus-daemon prints the address and then its process id itself, in that
# order, where a second writer to the same pipe could come first.
start_session_bus() {
    exec 4< <(exec dbus-daemon --config-file="$1" --nofork --print-address=1 --print-pid=1 2>"$2")
    read -r DBUS_SESSION_BUS_ADDRESS <&4
    read -r bus <&4
    pids+=("$bus")
    export DBUS_SESSION_BUS_ADDRESS
}

# $1: an openbox configuration file, or nothing for openbox's own.
start_openbox() {
    openbox --sm-disable ${1:+--config-file "$1"} >/dev/null 2>&1 &
    pids+=($!)
    # Ready once it has named itself the window manager on the root window; a busy machine
    # can take seconds.
    for _ in $(seq 100); do
        xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" && return 0
        sleep 0.1
    done
    fail "openbox did not start within 10 s"
}

# Starts the program ($program) in the background as $app, with its main window as $main,
# waiting for that window at most $start_seconds.
start_seconds=10
start_program() {
    "$program" "$@" &
    app=$!
    pids+=("$app")
    main=$(timeout "$start_seconds" xdotool search --sync --name '^Zelvorin Ver\.2\.12$' | head -1) \
        || fail "no window captioned 'Zelvorin Ver.2.12'"
}

# Where to click each control of the main window, in client coordinates, and its size: "X Y"
# and "WIDTH HEIGHT" by the control's name, as $layout_points prints them from the window's layout.
declare -A click_point=() control_size=()
read_click_points() {
    local name x y width height
    while read -r name x y width height; do
        click_point[$name]="$x $y"
        control_size[$name]="$width $height"
    done < <("${layout_points:?}")
    [ -n "${click_point[Button1]:-}" ] || fail "no click points from $layout_points"
}

# A click on a control of the main window, by its name: click_main Button1.
click_main() {
    local x y
    [ ${#click_point[@]} -gt 0 ] || read_click_points
    read -r x y <<<"${click_point[$1]:-}"
    [ -n "$y" ] || fail "no control named '$1' in the main window's layout"
    xdotool mousemove --window "$main" "$x" "$y" click 1
}

# A click on a key of the number dialog's keypad, by the key's name: click_keypad 7.
declare -A keypad_point=()
click_keypad() {
    local name x y
    if [ ${#keypad_point[@]} -eq 0 ]; then
        while read -r name x y; do keypad_point[${name#TouchKeyboard1_}]="$x $y"; done \
            < <("${layout_points:?}" keypad 2>/dev/null)
    fi
    read -r x y <<<"${keypad_point[$1]:-}"
    [ -n "$y" ] || fail "no key named '$1' on the keypad"
    xdotool mousemove --window "$dialog" "$x" "$y" click 1
}

# The number dialog's window, once it is shown (its caption starts with かずの).
dialog_caption='^かずの'
wait_for_dialog() {
    for _ in $(seq 100); do
        dialog=$(xdotool search --onlyvisible --name "$dialog_caption" 2>/dev/null | head -1 || true)
        [ -n "$dialog" ] && return 0
        sleep 0.1
    done
    fail "the number dialog did not open"
}
wait_for_no_dialog() {
    for _ in $(seq 50); do
        xdotool search --onlyvisible --name "$dialog_caption" >/dev/null 2>&1 || return 0
        sleep 0.1
    done
    fail "the number dialog did not close"
}

# The top-left corner of a window's client area on the screen: "X Y".
client_position() {
    xwininfo -id "$1" | awk '/Absolute upper-left X/ {x = $4} /Absolute upper-left Y/ {y = $4} END {print x, y}'
}

# The size of a window's client area: "WIDTH HEIGHT".
client_size() {
    xwininfo -id "$1" | awk '/^ *Width:/ {w = $2} /^ *Height:/ {h = $2} END {print w, h}'
}

# Waits until the program has ended and checks its exit code.
wait_for_exit() {
    for _ in $(seq 50); do kill -0 "$app" 2>/dev/null || break; sleep 0.1; done
    kill -0 "$app" 2>/dev/null && fail "$1: the program is still running 5 s after the close"
    local code=0
    wait "$app" || code=$?
    [ "$code" -eq 0 ] || fail "$1: exit code $code"
}
