# What the scripts share; sourced, never run.

# The folder that keeps what the scripts make once per machine: the Qts built for other
# platforms, the Debian 13 root, the emsdk-shaped folder of Debian's emscripten.
zelvorin_cache="${ZELVORIN_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/zelvorin}"

# build_cached_qt NAME TOOLCHAIN [KEY_LINE...]
#
# Builds Debian's own qtbase, the source of the installed qt6-base-dev, for another platform,
# with the installed Linux Qt of the same version as its host tools, once per machine, and
# prints the folder it is installed in. The caller sets:
#   qt_config            the configure switches (an array);
#   qt_install_options   options of `cmake --install` (an array; may be empty);
#   adapt_source         optionally, a function that changes the unpacked source (given its
#                        folder) before it is configured.
# The install folder, in the cache, is named after Qt's version, NAME and a hash of what shapes
# the build: Debian's Qt version, the KEY_LINEs (the compiler's version), the switches, the
# changes to the source and the toolchain file. A change to any of them builds anew; a build of the
# same that was cut off (the machine stopped, a run ended early) goes on where it stopped. A build
# counts as done once its folder holds .complete, written last, with its CPU and wall time.
# qt_build_key TOOLCHAIN [KEY_LINE...]: the hash of what shapes a build of build_cached_qt.
qt_build_key() {
    local toolchain="$1"
    shift
    {
        dpkg-query -W -f='${source:Version}\n' qt6-base-dev
        printf '%s\n' "$@" "${qt_config[@]}"
        declare -f adapt_source || true
        cat "$toolchain"
    } | sha256sum | cut -c1-12
}

build_cached_qt() {
    local name="$1" toolchain="$2"
    shift 2
    local host_version upstream key prefix work
    host_version="$(dpkg-query -W -f='${source:Version}' qt6-base-dev)"
    upstream="${host_version%%+*}"
    upstream="${upstream#*:}"
    key="$(qt_build_key "$toolchain" "$@")"
    prefix="$zelvorin_cache/qt-$upstream-$name-$key"
    if [ -f "$prefix/.complete" ]; then
        echo "$prefix"
        return 0
    fi

    work="$zelvorin_cache/qt-build-$name"
    local started=$SECONDS resume=false
    if [ -f "$work/key" ] && [ "$(cat "$work/key")" = "$key" ] && [ -f "$work/build/build.ninja" ]; then
        resume=true
    else
        rm -rf "$work" "$prefix"
        mkdir -p "$work"
    fi
    (
        if $resume; then
            echo "Going on with the build of Qt $upstream for $name in $work"
        else
            bash "$(dirname "${BASH_SOURCE[0]}")/qt-source.sh" "$work"
            if declare -F adapt_source >/dev/null; then
                adapt_source "$work/src"
            fi
            echo "Configuring Qt $upstream for $name in $work"
            cmake -S "$work/src" -B "$work/build" -G Ninja -Wno-dev \
                -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
                -DCMAKE_INSTALL_PREFIX="$prefix" \
                -DQT_HOST_PATH=/usr \
                -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
                "${qt_config[@]}"
            echo "$key" >"$work/key"
        fi
        cmake --build "$work/build" -j "$(nproc)"
        cmake --install "$work/build" "${qt_install_options[@]}"
        # The CPU time of everything this run of the build ran: user and system, in seconds.
        # (`times` in a pipeline would report the pipeline's own children.)
        times >"$work/times"
        tail -n 1 "$work/times" | awk '{ split($1, u, /[ms]/); split($2, s, /[ms]/);
            printf "cpu_seconds %d\n", u[1] * 60 + u[2] + s[1] * 60 + s[2] }' >"$work/cpu"
    ) >&2
    {
        printf '%s\n' "$host_version" "$@" "${qt_config[@]}"
        cat "$work/cpu"
        echo "wall_seconds $((SECONDS - started))"
    } >"$prefix/.complete"
    rm -rf "$work"
    echo "$prefix"
}
