#!/usr/bin/env bash
# The real Windows program under Wine, on a virtual display with a window manager: the main
# window; the problem count asked on the number dialog, first a text that is not a number with
# its error report, then 1 typed on the keypad; a drill of that one problem to its end; then
# おしまい, after which the program must end with exit code 0. From Start to the drill's end the
# screen is kept on through the thread's execution state: Wine takes the calls without acting on
# them, so its relay trace shows them.
set -euo pipefail
wine_run=${1:?usage: program_under_wine.sh WINE_RUN PROGRAM.exe LAYOUT_POINTS.exe}
exe=${2:?} points_exe=${3:?}
x11_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")/../x11" && pwd)

work=$(mktemp -d)
printf '#!/bin/sh\nexec "%s" "%s" "$@"\n' "$wine_run" "$points_exe" >"$work/layout_points"
chmod +x "$work/layout_points"
program=$wine_run layout_points=$work/layout_points
source "$x11_dir/lib.sh"
start_seconds=60 # a Wine prefix's first program starts slowly

# A prefix of this test's own, made from the build's with links to its files (Wine replaces its
# registry files when it writes them, and changes no other), so that its Wine session lives on
# this test's display only.
cp -al "${WINEPREFIX:?}" "$work/prefix"
export WINEPREFIX=$work/prefix
trap 'cleanup; wineserver -k 2>/dev/null || true; rm -rf "$work"' EXIT
"$wine_run" reg add 'HKCU\Software\Wine\Debug' /v RelayInclude /t REG_SZ \
    /d 'kernel32.SetThreadExecutionState' /f >/dev/null 2>&1
trace=$work/trace
calls() { grep -o 'Call [A-Za-z0-9]*\.SetThreadExecutionState([0-9a-f]*)' "$trace" | sed 's/^.*\.//' | tr '\n' ' ' || true; }
wait_for_calls() { # $1: the calls expected so far
    for _ in $(seq 100); do [ "$(calls)" = "$1" ] && return 0; sleep 0.1; done
    fail "the execution state calls were '$(calls)', not '$1'"
}

start_xvfb
start_openbox
WINEDEBUG=+relay start_program "$exe" 2>"$trace"
[ "$(xdotool getwindowname "$main")" = "Zelvorin Ver.2.12" ] || fail "caption"

click_main CheckBox1 # もんだいすうをきめる: the dialog asks for the count
wait_for_dialog
xdotool type --window "$dialog" abc
xdotool key --window "$dialog" Return
report=$(timeout 20 xdotool search --sync --onlyvisible --name '^Zelvorin$' | head -1) \
    || fail "no error report for a text that is not a number"
xdotool key --window "$report" Return
for _ in $(seq 100); do xdotool search --onlyvisible --name '^Zelvorin$' >/dev/null 2>&1 || break; sleep 0.1; done
echo "PASS: a text that is not a number is reported"

xdotool key --window "$dialog" ctrl+a BackSpace
click_keypad 1
click_keypad Enter
wait_for_no_dialog
echo "PASS: the count typed on the keypad"

[ -z "$(calls)" ] || fail "the screen was held before Start: $(calls)"
click_main Button1 # スタート
wait_for_calls 'SetThreadExecutionState(80000002) '
wait_for_calls 'SetThreadExecutionState(80000002) SetThreadExecutionState(80000000) '
echo "PASS: the screen was held from Start to the drill's end, and let go"

click_main Button2 # おしまい
wait_for_exit "おしまい"
echo "PASS: おしまい ends the program with exit code 0"
