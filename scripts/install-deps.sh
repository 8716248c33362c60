#!/usr/bin/env bash
# Installs the Debian packages that Zelvorin's commands call directly, for one of them:
#   run      building and running it (scripts/run.sh)
#   package  those, and making its Debian package with cpack
#   windows  building the program for Windows and testing it under Wine (scripts/windows.sh)
#   test     all of the above, and the tests and benchmarks (scripts/test.sh); the default
# Skips what is already there; uses sudo when not run as root.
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
    # cpack reads the program's libraries with dpkg-shlibdeps, and finds the program with file
    dpkg-dev file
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
test_packages=(
    # the other face the windows can map to, which the test machines have always had
    fonts-noto-cjk
    # virtual displays (one monitor with its auth tool; two on the X.Org server's dummy
    # driver), a window manager and the tools that drive and inspect windows and the screen
    # saver, a private session bus, the Windows resource compiler, the desktop and metadata
    # validators, clang with its sanitizer and libFuzzer runtimes, valgrind, and the formatter
    # whose checked-in style the sources must keep
    xvfb xauth xserver-xorg-core xserver-xorg-video-dummy
    xdotool openbox x11-utils x11-xserver-utils wmctrl
    dbus-daemon dbus-bin
    # Wayland compositors without a screen (weston; sway with its idle watcher) and the
    # accessibility bus, through which the Wayland tests drive the program
    weston sway swayidle at-spi2-core
    binutils-mingw-w64-x86-64
    desktop-file-utils appstream
    clang libclang-rt-14-dev
    valgrind
    clang-format
)

case "${1:-test}" in
    run) packages=("${run_packages[@]}") ;;
    package) packages=("${run_packages[@]}" "${package_packages[@]}") ;;
    windows) packages=("${windows_packages[@]}") ;;
    test)
        # Each package once, in the order first named.
        mapfile -t packages < <(printf '%s\n' "${run_packages[@]}" "${package_packages[@]}" \
            "${windows_packages[@]}" "${test_packages[@]}" | awk '!seen[$0]++')
        ;;
    *)
        echo "usage: install-deps.sh [run|package|windows|test]" >&2
        exit 2
        ;;
esac

missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$p")
    fi
done

if [ ${#missing[@]} -eq 0 ]; then
    echo "All system packages are installed."
    exit 0
fi

sudo=()
if [ "$(id -u)" -ne 0 ]; then
    sudo=(sudo)
fi
echo "Installing: ${missing[*]}"
"${sudo[@]}" apt-get update
DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y --no-install-recommends "${missing[@]}"
