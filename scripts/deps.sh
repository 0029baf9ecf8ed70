#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, when any is missing; names given as
# arguments (scripts/deps.sh mricron-data) are installed too.
set -euo pipefail
packages=(cmake ninja-build g++ clang libclang-rt-14-dev pkg-config
  libgtest-dev libgmock-dev libbenchmark-dev libpng-dev zlib1g-dev libsdl2-dev
  unifont libdcmtk-dev dcmtk xvfb xdotool imagemagick libgdcm-dev libgdcm-tools "$@")
# GDCM's CMake package looks for its tools too, so libgdcm-tools comes with the library.
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
echo "Installing: ${missing[*]}" >&2
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq || true
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
