#!/usr/bin/env bash
# Builds Zelvorin and runs its tests on Debian 13, from a Debian 12 machine: a stage of the test
# command, with its install of the packages, in a Debian 13 root that debootstrap makes.
#   bash scripts/debian13.sh            the release build's tests (bash scripts/test.sh release)
#   bash scripts/debian13.sh all        the whole test command but the Windows build
#   bash scripts/debian13.sh prepare    only the root, made where it is missing (the test command
#                                       makes it in the background while the Linux stages run)
# ZELVORIN_REQUIRE_FORMAT_CHECK goes on into the root, so that CI checks the format there too.
# The root, with those packages installed, is kept in the cache (scripts/lib.sh)
# and made anew whenever scripts/install-deps.sh changes; each run copies the source tree into it
# afresh, without what a build or npm left in it. Needs root for debootstrap, chroot and the
# mounts; uses sudo when not run as root.
set -euo pipefail
src="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
source "$src/scripts/lib.sh"
cache="$zelvorin_cache"
stage="${1:-release}"
case "$stage" in
    all | release | prepare) ;;
    *)
        echo "usage: debian13.sh [release|all|prepare]" >&2
        exit 2
        ;;
esac
require_format_check="${ZELVORIN_REQUIRE_FORMAT_CHECK:-OFF}"
if [ "$(id -u)" -ne 0 ]; then
    exec sudo env ZELVORIN_CACHE="$cache" ZELVORIN_REQUIRE_FORMAT_CHECK="$require_format_check" \
        bash "${BASH_SOURCE[0]}" "$@"
fi

suite=trixie
mirror=http://deb.debian.org/debian
# What the root holds follows from these and from the list of packages.
key=$({ echo "$suite minbase $mirror"; cat "$src/scripts/install-deps.sh"; } | sha256sum | cut -c1-12)

mkdir -p "$cache"
cache="$(cd "$cache" && pwd -P)"
rootfs="$cache/debian13-root-$key"
# One run at a time uses the roots.
exec 9>"$cache/debian13-root.lock"
flock 9

mounted=()
entered=""
# Ends what still runs in the root entered last, then undoes its mounts, innermost first.
leave_root() {
    local process i
    if [ -n "$entered" ]; then
        for i in 1 2 3 4 5; do
            local left=0
            for process in /proc/[0-9]*; do
                if [ "$(readlink "$process/root" 2>/dev/null)" = "$entered" ]; then
                    kill -9 "${process#/proc/}" 2>/dev/null || true
                    left=1
                fi
            done
            [ "$left" -eq 0 ] && break
            sleep 0.2
        done
        entered=""
    fi
    for ((i = ${#mounted[@]} - 1; i >= 0; i--)); do
        umount "${mounted[i]}" 2>/dev/null || umount --lazy "${mounted[i]}"
    done
    mounted=()
}
trap leave_root EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

# Runs a command in the root $1, with the machine's kernel file systems, its name servers and the
# certificate authorities it trusts, so that npm reaches its registry as the machine does, also
# through a proxy that inspects TLS.
in_root() {
    local dir=$1 fs status=0
    shift
    for fs in proc sys dev dev/pts dev/shm; do
        mkdir -p "$dir/$fs"
        mount --bind "/$fs" "$dir/$fs"
        mounted+=("$dir/$fs")
    done
    cp /etc/resolv.conf "$dir/etc/resolv.conf"
    local environment=(HOME=/root LANG=C.UTF-8 TERM="${TERM:-dumb}"
        PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin
        ZELVORIN_REQUIRE_FORMAT_CHECK="$require_format_check")
    if [ -f /etc/ssl/certs/ca-certificates.crt ]; then
        cp /etc/ssl/certs/ca-certificates.crt "$dir/etc/machine-ca-certificates.crt"
        environment+=(NODE_EXTRA_CA_CERTS=/etc/machine-ca-certificates.crt)
    fi
    entered=$dir
    # In the background, so that an interruption reaches the traps at once.
    chroot "$dir" /usr/bin/env -i "${environment[@]}" "$@" &
    wait $! || status=$?
    leave_root
    return $status
}

# Deletes a root, never reaching through a mount into the machine's own files.
remove_root() {
    if grep -q " $1/" /proc/mounts; then
        echo "debian13.sh: $1 still has mounts; not removing it" >&2
        return 1
    fi
    rm -rf --one-file-system "$1"
}

if [ ! -d "$rootfs" ]; then
    for old in "$cache"/debian13-root-*; do
        if [ -d "$old" ]; then
            remove_root "$old"
        fi
    done
    echo "== making the Debian 13 root $rootfs"
    debootstrap --variant=minbase "$suite" "$rootfs.new" "$mirror" >/dev/null
    cp "$src/scripts/install-deps.sh" "$rootfs.new/tmp/"
    in_root "$rootfs.new" bash /tmp/install-deps.sh test
    in_root "$rootfs.new" apt-get clean
    mv "$rootfs.new" "$rootfs"
fi

if [ "$stage" = prepare ]; then
    exit 0
fi

echo "== the test command's $stage stage on Debian 13"
remove_root "$rootfs/zelvorin"
mkdir "$rootfs/zelvorin"
tar -C "$src" --exclude=./.git --exclude='./build*' --exclude=./out --exclude=./.cache \
    --exclude=node_modules -cf - . | tar -C "$rootfs/zelvorin" -xf -
in_root "$rootfs" bash /zelvorin/scripts/test.sh "$stage"
