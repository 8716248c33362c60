#!/usr/bin/env bash
# An upgrade as a school meets it, under Wine. An older version, 2.1.1, is installed silently into
# a folder the administrator chose; its tree has a style plugin by a name this version no longer
# has, and its program holds no running mark, as versions before the mark did not. While that
# program runs, this version's installer changes nothing and says why in its exit code. Then it
# upgrades the copy in its own folder: exactly this version's files are there, one entry in the
# list of apps names this version and that folder, and nothing is in Program Files. The older
# installer run again (a downgrade) is refused and changes nothing. The final uninstall leaves
# nothing of either version.
set -euo pipefail
build=${1:?usage: installer_upgrade_under_wine.sh BUILD_DIR VERSION UNMARKED_PROGRAM.exe}
version=${2:?} unmarked_program=${3:?}
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
x11_dir=$here/../x11
source "$x11_dir/lib.sh"
source "$here/installer_lib.sh"

setup="$build/zelvorin-$version-setup.exe"
stage="$build/installer/stage"
start_wine_session

# The older version: this version's tree with the style plugin under another name and the
# unmarked program in the place of Zelvorin's, made into an installer by the same script.
old_version=2.1.1
old_stage=$work/stage-$old_version
cp -a "$stage" "$old_stage"
plugin=$(cd "$old_stage" && find styles -name '*.dll' | head -1)
[ -n "$plugin" ] || fail "no style plugin in the build's tree"
mv "$old_stage/$plugin" "$old_stage/styles/qoldstyle.dll"
cp "$unmarked_program" "$old_stage/zelvorin.exe"
old_setup=$work/zelvorin-$old_version-setup.exe
cmake -DSTAGE="$old_stage" -DVERSION=$old_version -DOUTFILE="$old_setup" \
    -P "$build/make-installer.cmake" >/dev/null

chosen='C:\Schule\Zelvorin'
folder="$(drive_c)/Schule/Zelvorin"
expect_exit 0 "$old_setup" /S "/D=$chosen"
diff <(files "$old_stage") <(files "$folder" | grep -vx './uninstall.exe') \
    || fail "version $old_version was not installed into $chosen"
[ "$(value DisplayVersion)" = $old_version ] || fail "DisplayVersion: '$(value DisplayVersion)'"
echo "PASS: version $old_version installed into $chosen"

# Running, the older program keeps its files locked.
wine "$folder/zelvorin.exe" >"$work/old-program.out" &
old_app=$!
pids+=("$old_app")
for _ in $(seq 600); do grep -q running "$work/old-program.out" && break; sleep 0.1; done
grep -q running "$work/old-program.out" || fail "version $old_version's program did not start"
before=$(installed_state "$folder" "$(program_files)")
expect_exit 32 "$setup" /S # ERROR_SHARING_VIOLATION
[ "$(installed_state "$folder" "$(program_files)")" = "$before" ] \
    || fail "the installer changed the installed copy while its program ran"
kill "$old_app"
wait "$old_app" 2>/dev/null || true
echo "PASS: while version $old_version runs, the installer changes nothing and says so"

expect_exit 0 "$setup" /S
[ ! -e "$(program_files)" ] || fail "the upgrade installed a second copy into Program Files"
diff <(files "$stage") <(files "$folder" | grep -vx './uninstall.exe') \
    || fail "the upgraded folder holds other files than this version's"
[ "$(value DisplayVersion)" = "$version" ] || fail "DisplayVersion: '$(value DisplayVersion)'"
[ "$(value InstallLocation)" = "$chosen" ] || fail "InstallLocation: '$(value InstallLocation)'"
[ "$(value QuietUninstallString)" = "\"$chosen\\uninstall.exe\" /S" ] \
    || fail "QuietUninstallString: '$(value QuietUninstallString)'"
[ -f "$(shortcut)" ] || fail "no Start-menu entry"
echo "PASS: upgraded in $chosen to exactly version $version's files, listed once"

before=$(installed_state "$folder" "$(program_files)")
expect_exit 1638 "$old_setup" /S # ERROR_PRODUCT_VERSION
[ "$(installed_state "$folder" "$(program_files)")" = "$before" ] \
    || fail "the older installer changed the newer copy"
echo "PASS: the older version's installer is refused and changes nothing"

uninstall_and_wait "$folder"
[ ! -e "$folder" ] || fail "left in $chosen: $(files "$folder" | tr '\n' ' ')"
[ ! -e "$(program_files)" ] || fail "left in Program Files: $(files "$(program_files)" | tr '\n' ' ')"
[ ! -e "$(shortcut)" ] || fail "the Start-menu entry is left"
[ -z "$(value DisplayName)" ] || fail "the uninstaller's key is left in the registry"
echo "PASS: uninstalled without a trace of either version"
