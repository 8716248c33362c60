# Shared by the installer's tests under Wine; source it after tests/x11/lib.sh. Each test runs in
# a Wine session of its own, on a virtual display with a window manager, made from the build's
# prefix with links to its files (Wine replaces its registry files when it writes them, and
# changes no other), as program_under_wine does.

# Starts the session; $work is the test's own folder, removed at the end with all it started.
start_wine_session() {
    work=$(mktemp -d)
    cp -al "${WINEPREFIX:?}" "$work/prefix"
    export WINEPREFIX=$work/prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
    unset WINEPATH
    trap 'cleanup; wineserver -k 2>/dev/null || true; rm -rf "$work"' EXIT
    start_xvfb
    start_openbox
}

# The places the installer writes: the default folder, the Start-menu entry for all users and
# the uninstaller's key in the 64-bit registry.
drive_c() { echo "$WINEPREFIX/drive_c"; }
program_files() { echo "$(drive_c)/Program Files/Zelvorin"; }
shortcut() { echo "$(drive_c)/ProgramData/Microsoft/Windows/Start Menu/Programs/Zelvorin.lnk"; }
key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Zelvorin'

# A value of the uninstaller's key, or nothing. On a busy machine a query now and then comes back
# empty although the value is there (a later one reads it), so an empty answer is asked again.
value() {
    local answer="" attempt
    for attempt in 1 2 3; do
        answer=$(wine reg query "$key" /v "$1" /reg:64 2>/dev/null | tr -d '\r' |
            awk -v v="$1" '$1 == v {sub(/^ *[^ ]+ +[^ ]+ +/, ""); print}') || true
        [ -n "$answer" ] && break
        sleep 0.5
    done
    printf '%s' "$answer"
}

# The files under a folder, one a line, sorted.
files() { (cd "$1" && find . -type f | sort); }

# Everything the installer and the uninstaller change, as text: the files under each folder
# given, whether the shortcut is there, and the uninstaller's key with all its values.
installed_state() {
    local folder
    for folder in "$@"; do
        echo "$folder:"
        [ -d "$folder" ] && files "$folder"
    done
    [ -e "$(shortcut)" ] && echo "shortcut"
    wine reg query "$key" /reg:64 2>/dev/null | tr -d '\r' | sed '/^$/d' || true
}

# Runs a Windows program to its end and fails unless its exit code is $1. The shell sees the
# low byte of Windows' 32-bit exit code.
expect_exit() {
    local expected=$1 code=0
    shift
    wine "$@" || code=$?
    [ "$code" -eq $((expected % 256)) ] || fail "$(basename "$1") $2 ended with $code, not $expected"
}

# Runs the uninstaller in $1 silently and waits until it is done. Started plainly, it hands the
# work to a copy of itself and returns at once, with code 0: that copy must be waited for.
uninstall_and_wait() {
    wine "$1/uninstall.exe" /S
    wineserver -w
}

# Runs the uninstaller in $1 silently in its own folder (_?=), where it does the work itself and
# its exit code is the uninstall's, and fails unless that code is $2. NSIS reads the folder to the
# end of the command line, unquoted, but Wine would quote an argument with a space: the command
# line goes through a batch file as it is.
uninstall_in_place() {
    local folder code=0
    folder=$(winepath -w "$1")
    printf '@"%s\\uninstall.exe" /S _?=%s\r\n@exit /b %%errorlevel%%\r\n' "$folder" "$folder" \
        >"$work/uninstall.bat"
    wine cmd /c "$(winepath -w "$work/uninstall.bat")" || code=$?
    [ "$code" -eq $(($2 % 256)) ] || fail "the uninstaller in $folder ended with $code, not $2"
}
