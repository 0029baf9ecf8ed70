#!/usr/bin/env bash
# Builds the web page into build/web/ (the page, the program in WebAssembly, the sample data):
#   scripts/build-web.sh
# The build tools run natively, from the build/ tree; the page is compiled in build/wasm/ with
# Debian's Emscripten.
set -euo pipefail
cd "$(dirname "$0")/.."
TARGETS="cp932gen fontgen sjis_literals" scripts/build.sh build >/dev/null
# Debian's emcc runs its JavaScript optimiser with node, which must find Debian's acorn.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
if [ ! -f build/wasm/build.ninja ]; then
  emcmake cmake -S . -B build/wasm -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DMRIVIEW_HOST_TOOLS="$PWD/build/host-tools.cmake" -DMRIVIEW_WEB_OUTPUT="$PWD/build/web" >/dev/null
fi
cmake --build build/wasm
