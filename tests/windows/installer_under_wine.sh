#!/usr/bin/env bash
# The installer as a school deploys it, under Wine: installed silently (/S) for every user into
# Program Files, with its Start-menu entry and its uninstaller in the list of apps, with version
# and publisher; the installed program started from its own folder alone (no build folder on the
# DLL path) and closed with exit code 0; then uninstalled silently, after which nothing of it is
# left: no file, no folder, no shortcut, no registry key.
set -euo pipefail
build=${1:?usage: installer_under_wine.sh BUILD_DIR VERSION} version=${2:?}
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
x11_dir=$here/../x11
source "$x11_dir/lib.sh"
source "$here/installer_lib.sh"

setup="$build/zelvorin-$version-setup.exe"
stage="$build/installer/stage"
start_wine_session
folder=$(program_files)

expect_exit 0 "$setup" /S
[ -d "$folder" ] || fail "nothing installed in Program Files"
diff <(files "$stage") <(files "$folder" | grep -vx './uninstall.exe') \
    || fail "the installed files differ from the build's"
[ -f "$folder/uninstall.exe" ] || fail "no uninstaller"
[ -f "$(shortcut)" ] || fail "no Start-menu entry for all users"
[ "$(value DisplayName)" = Zelvorin ] || fail "DisplayName: '$(value DisplayName)'"
[ "$(value DisplayVersion)" = "$version" ] || fail "DisplayVersion: '$(value DisplayVersion)'"
[ "$(value Publisher)" = "Zelvorin developers" ] || fail "Publisher: '$(value Publisher)'"
[ "$(value DisplayIcon)" = 'C:\Program Files\Zelvorin\zelvorin.exe,0' ] || fail "DisplayIcon: '$(value DisplayIcon)'"
[ "$(value InstallLocation)" = 'C:\Program Files\Zelvorin' ] || fail "InstallLocation: '$(value InstallLocation)'"
[ "$(value QuietUninstallString)" = '"C:\Program Files\Zelvorin\uninstall.exe" /S' ] \
    || fail "QuietUninstallString: '$(value QuietUninstallString)'"
echo "PASS: installed for all users, listed with version $version and its publisher"

program=wine start_seconds=60
start_program 'C:\Program Files\Zelvorin\zelvorin.exe'
wmctrl -i -c "$main" # the close box
wait_for_exit "the installed program"
echo "PASS: the installed program starts from its folder and ends with exit code 0"

uninstall_and_wait "$folder"
[ ! -e "$folder" ] || fail "left in Program Files: $(files "$folder" | tr '\n' ' ')"
[ ! -e "$(shortcut)" ] || fail "the Start-menu entry is left"
[ -z "$(value DisplayName)" ] || fail "the uninstaller's key is left in the registry"
echo "PASS: uninstalled without a trace"
