#!/usr/bin/env bash
# Installs the Debian packages that are missing:
#   scripts/deps.sh [PACKAGE...]        what building and running the programs need (./run)
#   scripts/deps.sh test [PACKAGE...]   that and the test tools as well (./test)
# and the packages named (scripts/deps.sh mricron-data).
set -euo pipefail
# One line a need, so that packages added side by side do not collide.
# Building and running the programs:
run_packages=(
  cmake ninja-build g++ pkg-config
  libpng-dev zlib1g-dev libsdl2-dev
  # The window's English panel: its text in DejaVu Sans, the Japanese it explains in Unifont.
  libsdl2-ttf-dev fonts-dejavu-core fonts-unifont
  unifont
  console-setup-linux
  libdcmtk-dev
  # GDCM's CMake package looks for its tools too, so libgdcm-tools comes with the library.
  libgdcm-dev libgdcm-tools
  # JPEG 2000 frames decoded one at a time.
  libopenjp2-7-dev
  # DICOM read from inside .zip archives; NRRD volumes through Teem.
  libzip-dev libteem-dev
  # MINC1 and MINC2 volumes through libminc (it brings HDF5's and netCDF's development files).
  libminc-dev
  # Grey TIFF stacks and JPEG captures.
  libtiff-dev libjpeg-dev
  # The exporter writes NIfTI headers from the NIfTI library's own definition.
  libnifti2-dev
  # Printed pages as one PDF document.
  libcairo2-dev
)
# Testing as well:
test_packages=(
  clang libclang-rt-14-dev
  # The names' check (.clang-tidy), and rebuilds of what was compiled before from a cache.
  clang-tidy ccache
  libgtest-dev libgmock-dev libbenchmark-dev
  dcmtk
  xvfb xdotool imagemagick x11-utils x11-xkb-utils
  # A window manager for the window's tests that want one (full screen, the usable area).
  openbox
  # The exporter's files read back by the tools people use.
  nifti-bin python3-nibabel python3-pydicom
  # DICOM files checked against the standard's IODs (dciodvfy); NRRD, TIFF and JPEG inputs written by
  # their own tools (Teem's unu, tifffile, Pillow).
  dicom3tools teem-apps python3-tifffile python3-pil
  # MINC files written by minc-tools, read back by nibabel (MINC2 through h5py).
  minc-tools python3-h5py
  # MetaImage written through ITK's MetaIO by plastimatch.
  plastimatch
  # The Debian package's checks.
  dpkg-dev lintian desktop-file-utils bash-completion
  # The PDF of the printed pages rendered back.
  poppler-utils
  # The web page: built with Emscripten, tested in Chromium.
  emscripten chromium
  # The web page's tests: Debian's own Node.js, with the driver from tests/web's lock file.
  nodejs npm
  # Disk images made, filled and checked by the tools people use.
  mtools dosfstools
)

packages=("${run_packages[@]}")
if [ "${1:-}" = test ]; then
  packages+=("${test_packages[@]}")
  shift
fi
packages+=("$@")
missing=()
for p in "${packages[@]}"; do
  # A Node.js from elsewhere (NodeSource's) carries its own npm, which Debian's npm cannot join.
  [ "$p" = npm ] && command -v npm >/dev/null && continue
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
sudo=""
if [ "$(id -u)" -ne 0 ]; then
  if ! command -v sudo >/dev/null; then
    echo "mriview: these Debian packages are missing: ${missing[*]}" >&2
    echo "mriview: install them as root (apt-get install ${missing[*]}), or run this again as root" >&2
    exit 1
  fi
  sudo="sudo"
fi
echo "Installing: ${missing[*]}" >&2
export DEBIAN_FRONTEND=noninteractive
# Another apt-get (an unattended upgrade, a second checkout's script) may hold the lock a while.
apt=(apt-get -o DPkg::Lock::Timeout=600)
$sudo "${apt[@]}" update -qq || true
$sudo "${apt[@]}" install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
