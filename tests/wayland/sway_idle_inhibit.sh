#!/usr/bin/env bash
# The screen stays awake during a drill, and only then, on a compositor whose only way to that is
# the idle-inhibit protocol: sway without a screen, with swayidle reporting when the session goes
# idle after 2 seconds without input. The program is driven through the accessibility bus, which
# is no input to the compositor. While no drill runs, the idle timer fires; during a one-problem
# drill of 6 seconds, started twice, it does not; 2 seconds after the drill's end it fires
# again. The client's protocol log shows one inhibitor, on the main window's surface.
set -euo pipefail
usage="usage: sway_idle_inhibit.sh PROGRAM ATSPI_DRIVER AT_SPI_BUS_LAUNCHER BUS_CONFIG"
program=${1:?$usage} atspi_driver=${2:?$usage} bus_launcher=${3:?$usage} bus_config=${4:?$usage}
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

# Sway refuses to run as root: as root, it runs as the unprivileged user nobody, in a runtime
# folder of its own that our processes, as root, can still reach.
start_sway() {
    local dir="$work/sway" as_user=()
    mkdir -m 700 "$dir"
    echo 'xwayland disable' >"$dir/config"
    if [ "$(id -u)" -eq 0 ]; then
        chmod 711 "$work"
        chown -R 65534:65534 "$dir"
        as_user=(setpriv --reuid=65534 --regid=65534 --clear-groups)
    fi
    env -i PATH="$PATH" HOME="$dir" XDG_RUNTIME_DIR="$dir" WLR_BACKENDS=headless \
        WLR_LIBINPUT_NO_DEVICES=1 WLR_RENDERER=pixman \
        "${as_user[@]}" sway --config "$dir/config" >"$work/sway.log" 2>&1 &
    pids+=($!)
    sway_started() { compgen -G "$dir/wayland-*[0-9]" >/dev/null || ! kill -0 "${pids[-1]}" 2>/dev/null; }
    wait_until 30 sway_started || fail "sway did not start in 30 s"
    wait_for_socket "$(compgen -G "$dir/wayland-*[0-9]" | head -1)" "${pids[-1]}"
}

# Starts swayidle, reporting to $1, as $idle_watch.
watch_idle() {
    swayidle -w timeout 2 "echo idle \$(date +%s.%N) >>$1" resume "echo resume >>$1" \
        >>"$work/swayidle.log" 2>&1 &
    idle_watch=$!
    pids+=("$idle_watch")
}
went_idle() { grep -q '^idle' "$1" 2>/dev/null; }

start_session_bus
start_sway
WAYLAND_DEBUG=client start_program
answer 'もんだいすうをきめる（１００問まで）' 1
answer 'まちじかんをきめる' 6
atspi wait-text 'こたえが でるまでの びょうすう' 6

before="$work/idle-before-drill"
watch_idle "$before"
wait_until 30 went_idle "$before" || fail "no drill runs, and still the session does not go idle"
kill "$idle_watch"
echo "PASS: while no drill runs, the session goes idle after 2 s"

running='じかんまでにかんがえて、口でいってね'
atspi press 'スタート'
atspi wait-text 'おしらせ' "$running"
atspi wait-text 'いまの もんだいの ばんごう' 1
atspi press 'スタート' # again: the drill starts anew, under the same inhibitor
started=$(date +%s.%N)
during="$work/idle-during-drill"
watch_idle "$during"
# The report is read before the message: when the drill still runs after an idle report, it
# went idle during the drill, however slow the machine.
while :; do
    idle=no
    went_idle "$during" && idle=yes
    atspi text 'おしらせ'
    message=$out
    [ "$message" = "$running" ] || break
    if [ "$idle" = yes ]; then
        at=$(awk '/^idle/ { print $2; exit }' "$during")
        fail "the session went idle $(awk -v a="$at" -v b="$started" 'BEGIN { printf "%.1f", a - b }') s into the drill"
    fi
    sleep 0.2
done
[ "$message" = 'ぜんぶ　おしまいです。' ] || fail "the drill ended with the message '$message'"
echo "PASS: the session stays awake for the whole drill"
wait_until 30 went_idle "$during" || fail "the session does not go idle after the drill's end"
echo "PASS: after the drill's end, the session goes idle again"

atspi press 'おしまい'
wait_for_exit Quit

# The main window is the first surface given a role; the inhibitor is made once, on it. (An
# object is interface@id in the protocol log, or interface#id from libwayland 1.23 on.)
awk '
    /-> xdg_wm_base[@#][0-9]+\.get_xdg_surface\(/ && !main { match($0, /wl_surface[@#][0-9]+/); main = substr($0, RSTART, RLENGTH) }
    /-> zwp_idle_inhibit_manager_v1[@#][0-9]+\.create_inhibitor\(/ { made++; if (index($0, main ")") == 0) elsewhere++ }
    END { exit !(made == 1 && !elsewhere) }
' "$work/program.log" || fail "not one inhibitor, on the main window's surface: $(grep create_inhibitor "$work/program.log")"
echo "PASS: one inhibitor, on the main window's surface, however often Start is pressed"
