#!/usr/bin/env bash
# The installer as a school deploys it, under Wine: installed silently (/S) for every user into
# Program Files, with its Start-menu entry and its uninstaller in the list of apps, with version
# and publisher; the installed program started from its own folder alone (no build folder on the
# DLL path) and closed with exit code 0; then uninstalled silently, after which nothing of it is
# left: no file, no folder, no shortcut, no registry key.
set -euo pipefail
build=${1:?usage: installer_under_wine.sh BUILD_DIR VERSION} version=${2:?}
x11_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")/../x11" && pwd)
source "$x11_dir/lib.sh"

cmake --build "$build" --target windows_installer >/dev/null
setup="$build/zelvorin-$version-setup.exe"
stage="$build/installer/stage"

work=$(mktemp -d)
cp -al "${WINEPREFIX:?}" "$work/prefix" # a Wine session of this test's own, as in program_under_wine
export WINEPREFIX=$work/prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
unset WINEPATH
trap 'cleanup; wineserver -k 2>/dev/null || true; rm -rf "$work"' EXIT
start_xvfb
start_openbox

folder="$WINEPREFIX/drive_c/Program Files/Zelvorin"
shortcut="$WINEPREFIX/drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/Zelvorin.lnk"
key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Zelvorin'
value() { # $1: a value of the uninstaller's key in the 64-bit registry
    wine reg query "$key" /v "$1" /reg:64 2>/dev/null | tr -d '\r' | awk -v v="$1" '$1 == v {sub(/^ *[^ ]+ +[^ ]+ +/, ""); print}'
}
files() { (cd "$1" && find . -type f | sort); }

wine "$setup" /S
wineserver -w
[ -d "$folder" ] || fail "nothing installed in Program Files"
diff <(files "$stage") <(files "$folder" | grep -vx './uninstall.exe') \
    || fail "the installed files differ from the build's"
[ -f "$folder/uninstall.exe" ] || fail "no uninstaller"
[ -f "$shortcut" ] || fail "no Start-menu entry for all users"
[ "$(value DisplayName)" = Zelvorin ] || fail "DisplayName: '$(value DisplayName)'"
[ "$(value DisplayVersion)" = "$version" ] || fail "DisplayVersion: '$(value DisplayVersion)'"
[ "$(value Publisher)" = "Zelvorin developers" ] || fail "Publisher: '$(value Publisher)'"
[ "$(value DisplayIcon)" = 'C:\Program Files\Zelvorin\zelvorin.exe,0' ] || fail "DisplayIcon: '$(value DisplayIcon)'"
[ "$(value QuietUninstallString)" = '"C:\Program Files\Zelvorin\uninstall.exe" /S' ] \
    || fail "QuietUninstallString: '$(value QuietUninstallString)'"
echo "PASS: installed for all users, listed with version $version and its publisher"

program=wine start_seconds=60
start_program 'C:\Program Files\Zelvorin\zelvorin.exe'
wmctrl -i -c "$main" # the close box
wait_for_exit "the installed program"
echo "PASS: the installed program starts from its folder and ends with exit code 0"

wine "$folder/uninstall.exe" /S
wineserver -w
[ ! -e "$folder" ] || fail "left in Program Files: $(files "$folder" | tr '\n' ' ')"
[ ! -e "$shortcut" ] || fail "the Start-menu entry is left"
[ -z "$(value DisplayName)" ] || fail "the uninstaller's key is left in the registry"
echo "PASS: uninstalled without a trace"
