#!/usr/bin/env bash
# The real program under valgrind's memcheck, driven by keyboard as a user would: start, the
# problem count asked through its check box and typed on the number dialog, a drill of one
# problem until its answer shows, then おしまい. It fails on any leak (definitely or indirectly
# lost) and any invalid access or use of an uninitialised value that the suppressions file does
# not name as the system libraries' own. The drill holds the screen through a stand-in desktop
# screen saver on a private session bus, so that our D-Bus code runs under memcheck too.
set -euo pipefail
program=${1:?usage: program_memcheck.sh PROGRAM LAYOUT_POINTS FIELD_INK FAKE_DESKTOP_SERVICE BUS_CONFIG SUPPRESSIONS}
layout_points=${2:?} field_ink=${3:?} fake_service=${4:?} bus_config=${5:?} suppressions=${6:?}
x11_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")/../x11" && pwd)
source "$x11_dir/lib.sh"
read_click_points

start_xvfb
start_openbox

work=$(mktemp -d)
trap 'cleanup; rm -rf "$work"' EXIT
export XDG_RUNTIME_DIR="$work"
start_session_bus "$bus_config" "$work/bus.log"
"$fake_service" screensaver >"$work/calls" &
pids+=($!)
for _ in $(seq 50); do grep -q ready "$work/calls" && break; sleep 0.1; done

# Valgrind's own exit code for the errors it counts; the program's is 0.
errors_code=99
valgrind --tool=memcheck --error-exitcode=$errors_code \
    --leak-check=full --show-leak-kinds=definite,indirect --errors-for-leak-kinds=definite,indirect \
    --suppressions="$suppressions" --gen-suppressions=all --num-callers=40 \
    --child-silent-after-fork=yes --log-file="$work/memcheck.log" \
    "$program" &
app=$!
pids+=("$app")
report() { echo "--- memcheck log"; cat "$work/memcheck.log"; }

# Polls a condition every 0.2 s for at most $1 seconds.
wait_until() {
    local seconds=$1
    shift
    for _ in $(seq $((seconds * 5))); do
        "$@" && return 0
        sleep 0.2
    done
    return 1
}
has_focus() { [ "$(xdotool getwindowfocus 2>/dev/null)" = "$1" ]; }
# Sets $dialog to the number dialog, once it is shown.
dialog_shown() {
    dialog=$(xdotool search --onlyvisible --name "$dialog_caption" 2>/dev/null | head -1 || true)
    [ -n "$dialog" ]
}
dialog_gone() { ! dialog_shown; }
# A field of the main window ($1) shows something inside its frame: the field's place and size
# in the layout, less its border and inner margin on each side.
field_frame=8
shows() {
    local x y width height
    read -r x y <<<"${click_point[$1]}"
    read -r width height <<<"${control_size[$1]}"
    local half_width=$((width / 2 - field_frame)) half_height=$((height / 2 - field_frame))
    [ "$("$field_ink" "$main" $((x - half_width)) $((y - half_height)) \
        $((half_width * 2)) $((half_height * 2)) 2>/dev/null || echo 0)" -gt 0 ]
}
problem_field=Edit1 # the first number
answer_field=Edit3  # the answer

# The main window's Tab stops in the order Tab visits them, from its layout; Tab goes on from the
# last to the first.
mapfile -t tab_stops < <("$layout_points" tab_stops)
# Presses Tab as often as it takes to move the focus from control $1 to control $2, then space.
tab_and_press() {
    local i from="" to="" keys=()
    for i in "${!tab_stops[@]}"; do
        [ "${tab_stops[$i]}" = "$1" ] && from=$i
        [ "${tab_stops[$i]}" = "$2" ] && to=$i
    done
    [ -n "$from" ] && [ -n "$to" ] || fail "no Tab stop '$1' or '$2' in the main window's layout"
    for _ in $(seq $(((to - from + ${#tab_stops[@]}) % ${#tab_stops[@]}))); do keys+=(Tab); done
    xdotool key "${keys[@]}" space
}

# Memcheck makes start-up several times slower.
main=$(timeout 45 xdotool search --sync --name '^Zelvorin Ver\.2\.12$' | head -1) \
    || { report; fail "no main window within 45 s"; }
wait_until 10 has_focus "$main" || fail "the main window did not get the focus"
shows "$problem_field" && fail "a problem shows before Start"

tab_and_press Button1 CheckBox1 # スタート has the focus at start
wait_until 15 dialog_shown || fail "the number dialog did not open"
wait_until 10 has_focus "$dialog" || fail "the number dialog did not get the focus"
xdotool key BackSpace BackSpace BackSpace # the proposal, selected or not
xdotool type 1
xdotool key Return
wait_until 10 dialog_gone || fail "Return did not close the number dialog"
echo "PASS: one problem asked for on the number dialog"

wait_until 10 has_focus "$main" || fail "the focus did not come back to the main window"
tab_and_press CheckBox1 Button1
wait_until 15 shows "$problem_field" || fail "no problem within 15 s of Start"
wait_until 20 shows "$answer_field" || fail "no answer within 20 s of the problem"
echo "PASS: the drill showed its problem and the answer"

tab_and_press Button1 Button2
code=0
for _ in $(seq 225); do kill -0 "$app" 2>/dev/null || break; sleep 0.2; done
kill -0 "$app" 2>/dev/null && { report; fail "the program is still running 45 s after おしまい"; }
wait "$app" || code=$?
if [ "$code" -eq "$errors_code" ]; then
    report
    fail "memcheck found errors (see above)"
fi
[ "$code" -eq 0 ] || { report; fail "exit code $code"; }
grep -q '^Inhibit ' "$work/calls" || fail "the drill never reached the desktop's screen saver"
grep -E 'ERROR SUMMARY|suppressed:' "$work/memcheck.log" | head -3
echo "PASS: no leak and no invalid access under memcheck"
