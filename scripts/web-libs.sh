#!/usr/bin/env bash
# The importer's outside libraries compiled to WebAssembly, for the page's second module (DICOM and
# PNG): zlib, libpng, OpenJPEG and DCMTK (the modules the importer uses, with its JPEG, JPEG-LS
# and RLE codecs) from Debian's source packages, with Debian's Emscripten:
#   scripts/web-libs.sh [PREFIX]        (default build/web-libs/prefix; sources and trees beside it)
# Built once: a library built into PREFIX is left as it is (remove the folder to build again).
# Fetching the sources needs a deb-src entry for the mirror the system's packages come from; this
# adds one when there is none (as root, or through sudo), and apt-get source needs dpkg-dev.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
prefix=${1:-$root/build/web-libs/prefix}
work=$(dirname "$prefix")
mkdir -p "$work/src" "$prefix"
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
jobs=${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}

packages=(zlib libpng1.6 openjpeg2 dcmtk)

sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"

have_deb_src() {
  grep -rqs -E '^(Types:.*deb-src|deb-src )' /etc/apt/sources.list /etc/apt/sources.list.d/
}

add_deb_src() {
  # The same mirror and suites as the binary entries, for source packages.
  local list=/etc/apt/sources.list.d/mriview-deb-src.sources
  if [ -f /etc/apt/sources.list.d/debian.sources ]; then
    sed -n '/^Types:.*deb/,/^$/p' /etc/apt/sources.list.d/debian.sources |
      sed 's/^Types:.*/Types: deb-src/' | $sudo tee "$list" >/dev/null
  elif [ -f /etc/apt/sources.list ]; then
    grep -E '^deb ' /etc/apt/sources.list | sed 's/^deb /deb-src /' |
      $sudo tee /etc/apt/sources.list.d/mriview-deb-src.list >/dev/null
  else
    echo "mriview: no apt source entry to copy for deb-src" >&2
    exit 1
  fi
  $sudo apt-get -o DPkg::Lock::Timeout=600 update -qq
}

version_of() {
  # Read to the end: a reader that stops early fails the pipe.
  apt-cache showsrc "$1" 2>/dev/null | awk '/^Version: / && !v { v = $2 } END { print v }'
}

# The version a library in PREFIX was built from, as its stamp says.
built() {
  [ -f "$prefix/.built-$1" ] && cat "$prefix/.built-$1"
}

unpack() {
  local package=$1 version=$2
  rm -rf "$work/src/$package"-[0-9]* "$work/src/$package"_*
  (cd "$work/src" && apt-get source -qq "$package=$version" >"$work/$package-source.log" 2>&1) ||
    { echo "mriview: apt-get source $package=$version failed; see $work/$package-source.log" >&2; exit 1; }
  find "$work/src" -maxdepth 1 -type d -name "$package-[0-9]*" | head -1
}

configure_build() {
  local name=$1 source=$2
  shift 2
  local tree=$work/tree/$name
  rm -rf "$tree"
  # Not through emcmake, whose node option for the checks that run a program is one node 20
  # refuses; and node's own fetch() off, which this emcc's programs would take for the browser's.
  cmake -S "$source" -B "$tree" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE=/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake \
    "-DCMAKE_CROSSCOMPILING_EMULATOR=$(command -v node);--no-experimental-fetch" \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" \
    -DBUILD_SHARED_LIBS=OFF -DBUILD_TESTING=OFF "$@" >"$work/$name.log" 2>&1 ||
    { echo "mriview: configuring $name failed; see $work/$name.log" >&2; exit 1; }
  cmake --build "$tree" -j "$jobs" >>"$work/$name.log" 2>&1 &&
    cmake --install "$tree" >>"$work/$name.log" 2>&1 ||
    { echo "mriview: building $name failed; see $work/$name.log" >&2; exit 1; }
}

build_one() {
  local package=$1 source=$2
  case $package in
    zlib)
      # Its CMake file wants a Windows resource that Debian's source leaves out: the library alone.
      local tree=$work/tree/zlib
      rm -rf "$tree" && mkdir -p "$tree" "$prefix/lib" "$prefix/include"
      local objects=()
      for c in adler32 compress crc32 deflate gzclose gzlib gzread gzwrite infback inffast inflate \
          inftrees trees uncompr zutil; do
        emcc -O2 -DHAVE_UNISTD_H -DHAVE_STDARG_H -c "$source/$c.c" -o "$tree/$c.o" >>"$work/zlib.log" 2>&1 &
        objects+=("$tree/$c.o")
      done
      wait
      emar rcs "$tree/libz.a" "${objects[@]}" >>"$work/zlib.log" 2>&1 ||
        { echo "mriview: building zlib failed; see $work/zlib.log" >&2; exit 1; }
      cp "$tree/libz.a" "$prefix/lib/" && cp "$source/zlib.h" "$source/zconf.h" "$prefix/include/" ;;
    libpng1.6)
      configure_build libpng "$source" -DPNG_SHARED=OFF -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF \
        -DPNG_HARDWARE_OPTIMIZATIONS=OFF -DZLIB_ROOT="$prefix" -DZLIB_LIBRARY="$prefix/lib/libz.a" \
        -DZLIB_INCLUDE_DIR="$prefix/include" ;;
    openjpeg2)
      configure_build openjpeg "$source" -DBUILD_CODEC=OFF -DBUILD_JPIP=OFF -DBUILD_DOC=OFF ;;
    dcmtk)
      # Only what the importer links; the dictionary built in, since the page has no file for it.
      # Its few hundred checks answered from the file of Debian 12's emcc's answers, when that is
      # the emcc here. The checks that run a program run it in node, in one file with the host's
      # files (the test of the arithmetic types writes a header). That test provokes a division by
      # zero, which in wasm ends the program rather than raising a signal it could catch, and
      # names floating-point traps that wasm does not have: it is told to leave them out.
      local seed=()
      if [ "$(emcc -dumpversion)" = 3.1.6 ]; then seed=(-C "$root/scripts/web-libs-dcmtk.cmake"); fi
      configure_build dcmtk "$source" "${seed[@]}" "-DCMAKE_CXX_FLAGS=-DFE_INVALID=0 -DFE_UNDERFLOW=0 -DDCMTK_UNDEF_SANITIZER" \
        "-DCMAKE_EXE_LINKER_FLAGS=-sSINGLE_FILE=1 -sNODERAWFS=1" -DDCMTK_MODULES="ofstd;oflog;dcmdata;dcmimgle;dcmimage;dcmjpeg;dcmjpls" \
        -DBUILD_APPS=OFF -DDCMTK_WITH_THREADS=OFF -DDCMTK_DEFAULT_DICT=builtin \
        -DDCMTK_ENABLE_BUILTIN_OFICONV_DATA=OFF -DDCMTK_ENABLE_CHARSET_CONVERSION=none \
        -DDCMTK_WITH_ICONV=OFF -DDCMTK_WITH_ICU=OFF -DDCMTK_WITH_OPENSSL=OFF -DDCMTK_WITH_PNG=OFF \
        -DDCMTK_WITH_TIFF=OFF -DDCMTK_WITH_XML=OFF -DDCMTK_WITH_SNDFILE=OFF -DDCMTK_WITH_WRAP=OFF \
        -DDCMTK_WITH_DOXYGEN=OFF -DDCMTK_WITH_OPENJPEG=OFF -DDCMTK_WITH_ZLIB=ON \
        -DZLIB_ROOT="$prefix" -DZLIB_LIBRARY="$prefix/lib/libz.a" -DZLIB_INCLUDE_DIR="$prefix/include" \
        -DDCMTK_ENABLE_PRIVATE_TAGS=ON -DCMAKE_INSTALL_DATADIC=share/dcmtk ;;
  esac
}

need=()
for package in "${packages[@]}"; do
  if [ -z "$(built "$package")" ]; then need+=("$package"); fi
done
[ ${#need[@]} -eq 0 ] && exit 0

# Libraries built before for the same script, Emscripten and Debian packages are kept, as ccache
# keeps objects, in the user's cache: a fresh clone takes them from there. Their files name the
# prefix they were built for, which is renamed.
cache=""
if [ -n "${HOME:-}" ] && [ "${MRIVIEW_WEB_LIBS_CACHE:-1}" != 0 ] && command -v emcc >/dev/null; then
  key=$({ cat "$root/scripts/web-libs.sh" "$root/scripts/web-libs-dcmtk.cmake"; emcc -dumpversion
    dpkg-query -W zlib1g-dev libpng-dev libopenjp2-7-dev libdcmtk-dev 2>/dev/null; } | sha256sum | cut -c1-16)
  cache=${XDG_CACHE_HOME:-$HOME/.cache}/mriview/web-libs/$key
fi
if [ -n "$cache" ] && [ -f "$cache/.prefix" ]; then
  cp -a "$cache/prefix/." "$prefix/"
  old=$(cat "$cache/.prefix")
  [ "$old" = "$prefix" ] || grep -rlIF "$old" "$prefix" | while read -r file; do sed -i "s|$old|$prefix|g" "$file"; done
  echo "mriview: the page's libraries from $cache" >&2
  exit 0
fi
# dpkg-source unpacks what apt-get source fetches.
scripts/deps.sh dpkg-dev emscripten
have_deb_src || add_deb_src
declare -A versions
for package in "${need[@]}"; do
  version=$(version_of "$package")
  if [ -z "$version" ]; then
    $sudo apt-get -o DPkg::Lock::Timeout=600 update -qq
    version=$(version_of "$package")
  fi
  [ -n "$version" ] || { echo "mriview: no source package $package" >&2; exit 1; }
  versions[$package]=$version
done

build_package() {
  local package=$1
  [ -n "$(built "$package")" ] && return 0
  local version=${versions[$package]}
  echo "mriview: building $package $version for the page (once)" >&2
  local source
  source=$(unpack "$package" "$version")
  build_one "$package" "$source"
  echo "$version" >"$prefix/.built-$package"
}

# zlib first, which the others take; DCMTK, the longest, beside libpng and OpenJPEG.
build_package zlib
build_package dcmtk &
dcmtk=$!
build_package libpng1.6
build_package openjpeg2
wait "$dcmtk"
if [ -n "$cache" ]; then
  # Whole or not at all: another run may be filling the same place.
  mkdir -p "$(dirname "$cache")" && staged=$(mktemp -d "$cache.XXXXXX") &&
    cp -a "$prefix" "$staged/prefix" && echo "$prefix" >"$staged/.prefix" &&
    mv -T "$staged" "$cache" 2>/dev/null || rm -rf "${staged:-}"
fi
