#!/usr/bin/env bash
# Builds the web page into build/web/ (the page, the program in WebAssembly, the DICOM and PNG
# importer module, the sample data):
#   scripts/build-web.sh
# The build tools run natively, from the build/ tree; the page is compiled in build/wasm/ with
# Debian's Emscripten.
set -euo pipefail
cd "$(dirname "$0")/.."
TARGETS="cp932gen fontgen sjis_literals" scripts/build.sh build >/dev/null
# Debian's emcc runs its JavaScript optimiser with node, which must find Debian's acorn.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
# The DICOM and PNG importer's libraries, built once into build/web-libs/.
scripts/web-libs.sh
if [ ! -f build/wasm/build.ninja ] || ! grep -q '^MRIVIEW_WEB_LIBS:PATH=.' build/wasm/CMakeCache.txt; then
  emcmake cmake -S . -B build/wasm -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DMRIVIEW_HOST_TOOLS="$PWD/build/host-tools.cmake" -DMRIVIEW_WEB_OUTPUT="$PWD/build/web" \
    -DMRIVIEW_WEB_LIBS="$PWD/build/web-libs/prefix" >/dev/null
fi
cmake --build build/wasm
