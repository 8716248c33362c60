#!/usr/bin/env bash
# Installs the Debian packages that Zelvorin's commands call directly, for one of them:
#   run      building and running it (scripts/run.sh)
#   package  those, and making its Debian package with cpack
#   test     those, and the tests and benchmarks (scripts/test.sh); the default
#   windows  building the program for Windows and testing it under Wine (scripts/windows.sh,
#            which the test command runs on Debian 12)
#   web      building the program for the web and testing it in browsers (scripts/web.sh, which
#            the test command runs on Debian 12)
# Skips what is already there; uses sudo when not run as root. Works on Debian 12 and 13: it
# names packages both releases know, and where they differ, alternatives separated by "|" of
# which it takes the first the release offers.
set -euo pipefail

run_packages=(
    cmake ninja-build g++ pkg-config
    qt6-base-dev qt6-base-dev-tools qt6-qpa-plugins libqt6dbus6 libgl-dev
    libxcb1-dev libxcb-screensaver0-dev
    # the Wayland client library, the idle-inhibit protocol and its scanner, Qt's private GUI
    # headers (a window's Wayland surface), and Qt's Wayland platform
    libwayland-dev wayland-protocols qt6-base-private-dev qt6-wayland
    # the faces the windows map their Japanese fonts to first, and the font cache
    fonts-ipafont-gothic fonts-dejavu-core fontconfig
)
package_packages=(
    # cpack reads the program's libraries with dpkg-shlibdeps, and finds the program with file;
    # the build writes the AppStream metadata in the form of the release's AppStream
    dpkg-dev file appstream
)
windows_packages=(
    cmake ninja-build
    # the host's Qt tools (moc, rcc, uic) of the same version as the Windows Qt built from
    # Debian's source, which dpkg-source unpacks; the MinGW-w64 cross compiler with the posix
    # thread model that Qt needs; Wine to run the tests; NSIS for the installer
    qt6-base-dev qt6-base-dev-tools dpkg-dev
    g++-mingw-w64-x86-64-posix
    wine wine64
    nsis
    # a virtual display for Wine, a window manager and the tools that drive the real program,
    # and the fonts the offscreen platform reads under Wine
    xvfb xauth openbox xdotool x11-utils
    fonts-ipafont-gothic fonts-dejavu-core
)
web_packages=(
    cmake ninja-build
    # the host's Qt tools of the same version as the web's Qt, built from Debian's source, which
    # dpkg-source unpacks; emscripten (with its clang, lld and binaryen); fonttools, which cuts
    # the faces the site brings, and the Japanese faces they are cut from
    qt6-base-dev qt6-base-dev-tools dpkg-dev
    emscripten python3-fonttools fonts-noto-cjk
    # the browsers the site is tested in, Chromium and Firefox headless, WebKit through its
    # WebDriver on a virtual display, and Node.js with npm for the driver of the tests
    chromium firefox-esr webkit2gtk-driver xvfb xauth
    nodejs npm
)
test_packages=(
    # the other face the windows can map to, which the test machines have always had, and the
    # subsetter that cuts it for the web site, whose cut faces the tests check
    fonts-noto-cjk python3-fonttools
    # virtual displays (one monitor with its auth tool; two on the X.Org server's dummy
    # driver), a window manager and the tools that drive and inspect windows and the screen
    # saver, a private session bus, the Windows resource compiler, the desktop entry's
    # validator, clang with its sanitizer and libFuzzer runtimes (the release's own version),
    # valgrind, and npm, which installs the sources' formatter from its lock file
    # (tools/clang-format), the same build on every release
    xvfb xauth xserver-xorg-core xserver-xorg-video-dummy
    xdotool openbox x11-utils x11-xserver-utils wmctrl
    dbus-daemon dbus-bin
    # Wayland compositors without a screen (weston; sway with its idle watcher) and the
    # accessibility bus, through which the Wayland tests drive the program
    weston sway swayidle at-spi2-core
    binutils-mingw-w64-x86-64
    desktop-file-utils
    clang libclang-rt-dev
    valgrind
    nodejs npm
    # on Debian 12, the maker of the Debian 13 root that the release build is tested in too
    debootstrap
)

case "${1:-test}" in
    run) packages=("${run_packages[@]}") ;;
    package) packages=("${run_packages[@]}" "${package_packages[@]}") ;;
    windows) packages=("${windows_packages[@]}") ;;
    web) packages=("${web_packages[@]}") ;;
    test)
        # Each package once, in the order first named.
        mapfile -t packages < <(printf '%s\n' "${run_packages[@]}" "${package_packages[@]}" \
            "${test_packages[@]}" | awk '!seen[$0]++')
        ;;
    *)
        echo "usage: install-deps.sh [run|package|test|windows|web]" >&2
        exit 2
        ;;
esac

# Installed, or provided by an installed package: a Node.js from outside Debian carries npm
# itself, and Debian's npm would replace that Node.js.
installed() {
    dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q "install ok installed" && return
    dpkg-query -W -f='${Status}\t${Provides}\n' 2>/dev/null | awk -F '\t' -v want="$1" '
        $1 == "install ok installed" {
            n = split($2, provided, /, */)
            for (i = 1; i <= n; i++) {
                sub(/ .*/, "", provided[i])
                if (provided[i] == want) found = 1
            }
        }
        END { exit !found }'
}

# The first of the alternatives "a|b|c" that the package lists offer.
offered() {
    local alternatives
    IFS='|' read -ra alternatives <<<"$1"
    for p in "${alternatives[@]}"; do
        if apt-cache show "$p" >/dev/null 2>&1; then
            echo "$p"
            return
        fi
    done
    echo "None of $1 is offered by this release." >&2
    return 1
}

missing=()
for entry in "${packages[@]}"; do
    IFS='|' read -ra alternatives <<<"$entry"
    have=false
    for p in "${alternatives[@]}"; do
        if installed "$p"; then
            have=true
            break
        fi
    done
    $have || missing+=("$entry")
done

if [ ${#missing[@]} -eq 0 ]; then
    echo "All system packages are installed."
    exit 0
fi

sudo=()
if [ "$(id -u)" -ne 0 ]; then
    sudo=(sudo)
fi
"${sudo[@]}" apt-get update
install=()
for entry in "${missing[@]}"; do
    install+=("$(offered "$entry")")
done
echo "Installing: ${install[*]}"
DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y --no-install-recommends "${install[@]}"
