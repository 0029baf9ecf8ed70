#!/usr/bin/env bash
# What an import costs before it reads a byte: one small file of each format whose reader is a
# module of its own (and a NIfTI file, whose reader is not), timed by hyperfine, with the number
# of shared objects the run maps (LD_DEBUG=libs). BEFORE=PATH puts another mriview-import (an older
# build, copied out of its tree) beside it in the same hyperfine run, with the ratio.
#   Usage: bench/import-start.sh [BUILD_DIR]   (TOOL=PATH measures another mriview-import)
set -euo pipefail
BENCH_BUILD="${1:-}"
# shellcheck source=bench/import-tool.sh
. "$(dirname "$0")/import-tool.sh" hyperfine python3-nibabel python3-tifffile python3-pil minc-tools

/usr/bin/python3 - "$work" <<'PY'
import sys
import nibabel as nib, numpy as np, tifffile
from PIL import Image
work = sys.argv[1]
# A 64 x 64 x 8 NIfTI-1 volume of 16-bit samples, and the same samples as the other formats hold them.
samples = (np.arange(64 * 64 * 8) % 4096).astype('<i2').reshape(8, 64, 64)
nib.save(nib.Nifti1Image(samples.transpose(2, 1, 0), np.eye(4)), f'{work}/small.nii')
tifffile.imwrite(f'{work}/small.tif', samples.astype(np.uint16), photometric='minisblack')
Image.fromarray((samples[0] % 256).astype(np.uint8), 'L').save(f'{work}/small.jpg')
with open(f'{work}/small.nrrd', 'wb') as f:
    f.write(b'NRRD0004\ntype: short\ndimension: 3\nsizes: 64 64 8\nendian: little\nencoding: raw\n\n')
    f.write(samples.tobytes())
samples.tofile(f'{work}/small.raw')
PY
rawtominc -input "$work/small.raw" -short -signed -range 0 4095 -real_range 0 4095 -clobber "$work/small.mnc" 8 64 64

tools=("$TOOL")
[ -n "${BEFORE:-}" ] && tools=("$BEFORE" "$TOOL")
for format in nii tif jpg nrrd mnc; do
  file="$work/small.$format"
  commands=()
  for tool in "${tools[@]}"; do
    commands+=("$tool --force --quiet --as-stored $file $work/OUT")
    mapped=$(LD_DEBUG=libs "$tool" --force --quiet --as-stored "$file" "$work/OUT" 2>&1 | grep -c 'calling init')
    echo "$format, $tool: $mapped shared objects mapped"
  done
  hyperfine -N --warmup 5 --runs 40 --export-json "$work/$format.json" --style none "${commands[@]}" >/dev/null
  python3 - "$work/$format.json" "$format" <<'PY'
import json, sys
results = json.load(open(sys.argv[1]))["results"]
medians = [r["median"] * 1000 for r in results]
line = f"{sys.argv[2]}: " + " / ".join(f"{m:.1f} ms" for m in medians)
if len(medians) == 2:
    line += f" (before / now), ratio {medians[1] / medians[0]:.2f}x"
print(line)
PY
done
