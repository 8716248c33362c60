#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing Zelvorin call directly.
# Skips what is already there; uses sudo when not run as root.
set -euo pipefail

packages=(
    # build
    cmake ninja-build g++ pkg-config
    qt6-base-dev qt6-base-dev-tools qt6-qpa-plugins libqt6dbus6 libgl-dev
    libxcb1-dev libxcb-screensaver0-dev
    # the faces the windows map their Japanese fonts to
    fonts-ipafont-gothic fonts-noto-cjk fonts-dejavu-core fontconfig
    # tests: virtual displays (one monitor with its auth tool; two on the X.Org server's dummy
    # driver), a window manager and the tools that drive and inspect windows and the screen
    # saver, a private session bus, the Windows resource compiler, the desktop and metadata
    # validators, and clang with its sanitizer and libFuzzer runtimes
    xvfb xauth xserver-xorg-core xserver-xorg-video-dummy
    xdotool openbox x11-utils x11-xserver-utils wmctrl
    dbus-daemon dbus-bin
    binutils-mingw-w64-x86-64
    desktop-file-utils appstream
    clang libclang-rt-14-dev
    valgrind
    # packaging
    dpkg-dev file
)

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
