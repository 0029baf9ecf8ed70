#!/usr/bin/env bash
# Regenerates the bundled MRIDATA/ folder: four slices of the ch2 brain template from Debian's
# mricron-data package, and the synthetic phantom.   scripts/make-sample-data.sh [BUILD_DIR]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$root/build-import}"
template=/usr/share/mricron/templates/ch2better.nii.gz
copyright=/usr/share/doc/mricron-data/copyright
[ -f "$template" ] && [ -f "$copyright" ] || "$root/scripts/deps.sh" mricron-data
if [ ! -f "$template" ] || [ ! -f "$copyright" ]; then
  echo "make-sample-data: needs Debian's mricron-data package (apt-get install mricron-data)" >&2
  exit 1
fi
if [ ! -f "$build/build.ninja" ]; then
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
fi
cmake --build "$build" --target mriview-import >/dev/null
tool="$build/tools/import/mriview-import"
out="$root/MRIDATA"
mkdir -p "$out"

# The default mapping: the volume's 0.5th-99.5th percentile onto the viewer's start-up window.
slice() {
  local name=$1
  shift
  "$tool" --force "$@" "$template" "$out/$name"
}
slice BRAINAX1 --plane axial --slice 158     # through the lateral ventricles
slice BRAINAX2 --plane axial --slice 200     # above the ventricles
slice BRAINCOR --plane coronal --slice 185   # through the thalamus
slice BRAINSAG --plane sagittal --slice 110  # left hemisphere, 20 mm off the midline
"$tool" --force --phantom "$out/PHANTOM"

{
  echo "The BRAIN*.IM2/IM3 files are slices of the ch2 template (ch2better.nii.gz) as packaged in"
  echo "Debian's mricron-data; its copyright file follows."
  echo
  cat "$copyright"
} >"$out/LICENSE"
