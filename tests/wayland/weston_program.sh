#!/usr/bin/env bash
# The real program on a Wayland compositor with no screen and no input seat at all (weston's
# headless back end): a kiosk with a touch screen but no keyboard, or a remote session, can be
# so. Everything is typed on the number dialog's own keypad: the count and the waiting time set,
# a one-problem drill run to its end message, a text that is not a number reported without
# closing the dialog, and Quit ending the program with exit code 0. The dialog belongs to the
# main window, as the client's protocol log shows (xdg_toplevel.set_parent).
set -euo pipefail
usage="usage: weston_program.sh PROGRAM ATSPI_DRIVER AT_SPI_BUS_LAUNCHER BUS_CONFIG"
program=${1:?$usage} atspi_driver=${2:?$usage} bus_launcher=${3:?$usage} bus_config=${4:?$usage}
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

start_session_bus
start_weston
WAYLAND_DEBUG=client start_program

# The count dialog with its whole keypad; its keys type into the field.
atspi press 'もんだいすうをきめる（１００問まで）'
atspi wait "$dialog"
atspi children "$keypad"
keys=$(echo "$out" | tr '\n' ' ')
[ "$keys" = "けす / * - 7 8 9 + 4 5 6 1 2 3 エンター 0 . " ] || fail "the keypad's keys: $keys"
type_number 1
atspi press 'エンター'
atspi wait-gone "$dialog"
atspi wait-text 'もんだいの かず' 1
echo "PASS: the count dialog takes one problem from its keypad"

# A drill of one problem with a waiting time of 1 second, to its end.
answer 'まちじかんをきめる' 1
atspi wait-text 'こたえが でるまでの びょうすう' 1
atspi press 'スタート'
atspi wait-text 'おしらせ' 'ぜんぶ　おしまいです。'
echo "PASS: a one-problem drill runs to its end message"

# A text that is not a number is reported, and the dialog stays open with the text as it was.
atspi press 'まちじかんをきめる' # off: the default waiting time again
atspi wait-text 'こたえが でるまでの びょうすう' 3
atspi press 'まちじかんをきめる' # on: asks again
atspi wait "$dialog"
type_number 1.
atspi press 'エンター'
report="'1.' は整数ではありません."
atspi wait "$report"
atspi press 'OK'
atspi wait-gone "$report"
atspi wait-text "$field" 1.
press_key 'けす'
atspi press 'エンター'
atspi wait-gone "$dialog"
atspi wait-text 'こたえが でるまでの びょうすう' 1
echo "PASS: a text that is not a number is reported, and the dialog asks on"

atspi press 'おしまい'
wait_for_exit Quit
echo "PASS: Quit ends the program with exit code 0"

# The dialog's toplevel names the main window's as its parent. Object ids are used again once
# freed, so a title counts from the toplevel's creation. libwayland writes an object as
# interface@id, or interface#id from 1.23 on.
awk '
    function id(text) { match(text, /xdg_toplevel[@#][0-9]+/); return substr(text, RSTART + 13, RLENGTH - 13) }
    function check(child) { if (title[child] == dialog && parent[child] == main) found = 1 }
    /-> xdg_surface[@#][0-9]+\.get_toplevel\(/ { child = id($0); title[child] = ""; parent[child] = "" }
    /-> xdg_toplevel[@#][0-9]+\.set_title\(/ {
        child = id($0); text = $0
        sub(/^[^"]*"/, "", text); sub(/"\)$/, "", text)
        title[child] = text; check(child)
    }
    /-> xdg_toplevel[@#][0-9]+\.set_parent\(xdg_toplevel[@#]/ {
        child = id($0); line = $0; sub(/^.*set_parent\(/, "", line)
        parent[child] = title[id(line)]; check(child)
    }
    END { exit !found }
' dialog="$dialog" main='Zelvorin Ver.2.12' "$work/program.log" \
    || fail "the dialog's toplevel does not name the main window's as its parent"
echo "PASS: the dialog is the main window's child (xdg_toplevel.set_parent)"
