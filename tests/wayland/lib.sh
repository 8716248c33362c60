# Shared by the Wayland tests: a compositor without a screen, a private session bus with the
# accessibility bus on it, and the program, driven through the accessibility bus by the names
# its controls have for screen readers ($atspi_driver). Source it after setting $program,
# $atspi_driver, $bus_launcher and $bus_config; every process it starts ends on exit.

fail() { echo "FAIL: $*" >&2; exit 1; }

# The processes to end on exit, and a folder for their logs, kept when the test fails.
pids=()
work=$(mktemp -d)
cleanup() {
    local status=$? pid
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null || true; done
    if [ "$status" -eq 0 ]; then
        rm -rf "$work"
        return
    fi
    # The end of each log, without the lines of the protocol log (a time in seconds first).
    local log
    for log in "$work"/*.log; do
        echo "== $log" >&2
        grep -Ev '^\[[0-9]+\.[0-9]+\] ' "$log" | tail -15 >&2 || true
    done
}
trap cleanup EXIT

export XDG_RUNTIME_DIR="$work/runtime"
mkdir -m 700 "$XDG_RUNTIME_DIR"

# Waits up to $1 seconds for the command after it to succeed.
wait_until() {
    local seconds=$1 tries
    shift
    for ((tries = seconds * 10; tries > 0; tries--)); do
        "$@" && return 0
        sleep 0.1
    done
    return 1
}

# A session bus of our own, without the machine's services, and the accessibility bus on it.
# The bus prints its address and then its process id, in that order.
start_session_bus() {
    local bus
    exec 4< <(exec dbus-daemon --config-file="$bus_config" --nofork --print-address=1 --print-pid=1 \
        2>"$work/bus.log")
    read -r DBUS_SESSION_BUS_ADDRESS <&4
    read -r bus <&4
    pids+=("$bus")
    export DBUS_SESSION_BUS_ADDRESS
    "$bus_launcher" --launch-immediately >"$work/at-spi.log" 2>&1 &
    launcher=$!
    pids+=("$launcher")
    launched() {
        dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress \
            >/dev/null 2>&1 || ! kill -0 "$launcher" 2>/dev/null
    }
    wait_until 30 launched && kill -0 "$launcher" 2>/dev/null || fail "the accessibility bus did not start"
}

# $1: the path of a compositor's socket; waits for it while process $2 runs.
wait_for_socket() {
    socket=$1 server=$2
    socket_or_end() { [ -S "$socket" ] || ! kill -0 "$server" 2>/dev/null; }
    wait_until 30 socket_or_end || fail "no socket $socket after 30 s"
    [ -S "$socket" ] || fail "the compositor ended"
    export WAYLAND_DISPLAY="$socket"
}

# Weston without a screen or any input device, drawing with the CPU. Weston 11 and later name
# the back end and the renderer so; weston 10 takes the back end's module and --use-pixman.
start_weston() {
    local options=(--backend=headless-backend.so --use-pixman)
    if weston --help 2>&1 | grep -q -- '--renderer'; then
        options=(--backend=headless --renderer=pixman)
    fi
    weston "${options[@]}" --no-config --idle-time=0 --socket=wayland-test >"$work/weston.log" 2>&1 &
    pids+=($!)
    wait_for_socket "$XDG_RUNTIME_DIR/wayland-test" $!
}

# Starts the program ($program) in the background as $app, with its accessibility bridge on,
# and waits until its main window is there. Its standard error goes to $work/program.log.
# Under AddressSanitizer its leaks are not looked for: Qt 6.4's Wayland platform leaves the
# proxies of the compositor's globals undestroyed when it disconnects, and a plugin it unloads
# keeps a one-time allocation that no suppression can name.
start_program() {
    local asan=${ASAN_OPTIONS:-}
    [ -n "$asan" ] && asan+=":detect_leaks=0"
    ASAN_OPTIONS=$asan QT_QPA_PLATFORM=wayland QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 "$program" 2>"$work/program.log" &
    app=$!
    pids+=("$app")
    atspi wait 'スタート'
}

# A command of the driver, whose output it leaves in $out; when it fails because the program
# has ended, says so.
atspi() {
    out=$("$atspi_driver" "$@") && return 0
    if [ -n "${app:-}" ] && ! kill -0 "$app" 2>/dev/null; then
        local code=0
        wait "$app" || code=$?
        fail "the program ended with exit code $code (atspi_driver $*)"
    fi
    fail "atspi_driver $*"
}

# The number dialog and what is typed on its keypad.
dialog='かずの　にゅうりょく'
field='こたえる かず'
keypad='すうじの キーボード'

# Presses a key of the keypad and waits until the field shows its effect: a key pressed again
# before its first press has ended would count once.
press_key() { # $1: the key's caption
    local before
    atspi text "$field"
    before=$out
    atspi press "$1"
    atspi wait-change "$field" "$before"
}

# Empties the field with the keypad's erase key, whether its text is selected or not.
clear_field() {
    local tries
    for tries in 1 2 3 4 5 6; do
        atspi text "$field"
        [ -z "$out" ] && return 0
        press_key 'けす'
    done
    fail "the erase key does not empty the field"
}

# Types a number ($1) into the emptied field on the keypad.
type_number() {
    clear_field
    local key
    for key in $(echo "$1" | grep -o .); do press_key "$key"; done
    atspi wait-text "$field" "$1"
}

# Answers the number dialog that a check box ($1) opens with a number ($2).
answer() {
    atspi press "$1"
    atspi wait "$dialog"
    type_number "$2"
    atspi press 'エンター'
    atspi wait-gone "$dialog"
}

# Waits until the program has ended and checks its exit code.
wait_for_exit() {
    program_ended() { ! kill -0 "$app" 2>/dev/null; }
    wait_until 30 program_ended || fail "$1: the program is still running 30 s later"
    local code=0
    wait "$app" || code=$?
    [ "$code" -eq 0 ] || fail "$1: exit code $code: $(tail -20 "$work/program.log")"
}
