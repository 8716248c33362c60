# Sourced by the web build's scripts: makes Debian's emscripten usable by Qt's build and by ours.
#  - Qt 6.4 finds emscripten only in an emsdk-shaped folder named by EMSDK: a .emscripten file
#    naming upstream/emscripten, which holds emcc and em++. Debian has no emsdk; a small folder
#    in the cache that links to Debian's emcc and em++ is enough.
#  - emcc runs ${EMSDK_PYTHON:-python3}; a python3 shim first on the PATH makes each call
#    several times slower.
#  - Debian's emscripten finds its JavaScript modules (acorn) in /usr/share/nodejs, where a node
#    that is not Debian's does not look.
# Needs scripts/lib.sh sourced first (the cache folder).
emscripten_toolchain=/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake
export EMSDK="$zelvorin_cache/emsdk"
export EMSDK_PYTHON=/usr/bin/python3
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
if [ ! -x "$EMSDK/upstream/emscripten/emcc" ]; then
    mkdir -p "$EMSDK/upstream/emscripten"
    echo "EMSCRIPTEN_ROOT = emsdk_path + '/upstream/emscripten'" >"$EMSDK/.emscripten"
    ln -sf /usr/bin/emcc "$EMSDK/upstream/emscripten/emcc"
    ln -sf /usr/bin/em++ "$EMSDK/upstream/emscripten/em++"
    ln -sfn /usr/share/emscripten/cmake "$EMSDK/upstream/emscripten/cmake"
fi
