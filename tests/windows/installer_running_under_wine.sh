#!/usr/bin/env bash
# The installer and the uninstaller while Zelvorin runs, under Wine, as on a shared classroom
# computer where a copy may be open in another user's session. The installed program runs and a
# second copy, started from the build folder, runs beside it. While any copy runs, the uninstaller
# and the installer change nothing and say why in their exit code: first with both copies, then
# with only the second, whose files are not the installed ones, so that only its running mark can
# tell. Once both have ended, the uninstaller removes everything.
set -euo pipefail
build=${1:?usage: installer_running_under_wine.sh BUILD_DIR VERSION WINE_RUN PROGRAM.exe}
version=${2:?} wine_run=${3:?} exe=${4:?}
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
x11_dir=$here/../x11
source "$x11_dir/lib.sh"
source "$here/installer_lib.sh"

setup="$build/zelvorin-$version-setup.exe"
start_wine_session
folder=$(program_files)
caption='^Zelvorin Ver\.2\.12$'
windows() { xdotool search --onlyvisible --name "$caption" 2>/dev/null | sort; }

expect_exit 0 "$setup" /S
program=wine start_seconds=60
start_program 'C:\Program Files\Zelvorin\zelvorin.exe'
installed_app=$app installed_main=$main

# The second copy: its window comes beside the first one's.
"$wine_run" "$exe" &
app=$!
pids+=("$app")
for _ in $(seq 600); do [ "$(windows | wc -l)" -eq 2 ] && break; sleep 0.1; done
[ "$(windows | wc -l)" -eq 2 ] || fail "a second copy did not start beside the first"
main=$(windows | grep -vx "$installed_main")
echo "PASS: a second copy starts while the first runs"

installed=$(installed_state "$folder")
uninstall_in_place "$folder" 32 # ERROR_SHARING_VIOLATION
[ "$(installed_state "$folder")" = "$installed" ] || fail "the uninstaller changed the copy while it ran"
expect_exit 32 "$setup" /S
[ "$(installed_state "$folder")" = "$installed" ] || fail "the installer changed the copy while it ran"
echo "PASS: while the installed program runs, the uninstaller and the installer change nothing"

other_app=$app other_main=$main
app=$installed_app main=$installed_main
wmctrl -i -c "$main" # the close box
wait_for_exit "the installed program"
uninstall_in_place "$folder" 32
[ "$(installed_state "$folder")" = "$installed" ] || fail "the uninstaller changed the copy while a copy ran"
expect_exit 32 "$setup" /S
[ "$(installed_state "$folder")" = "$installed" ] || fail "the installer changed the copy while a copy ran"
echo "PASS: a copy running from elsewhere holds the mark alone, and both still change nothing"

app=$other_app main=$other_main
wmctrl -i -c "$main"
wait_for_exit "the second copy"
uninstall_and_wait "$folder"
[ ! -e "$folder" ] || fail "left in Program Files: $(files "$folder" | tr '\n' ' ')"
[ ! -e "$(shortcut)" ] || fail "the Start-menu entry is left"
[ -z "$(value DisplayName)" ] || fail "the uninstaller's key is left in the registry"
echo "PASS: once every copy has ended, uninstalled without a trace"
