#!/usr/bin/env bash
# MINC and MetaImage against NIfTI: the 35 M-voxel ch2better.nii.gz (Debian's mricron-data) made
# MINC1 and MINC2 by minc-tools (nii2mnc, mincconvert) and MetaImage by plastimatch, one axial
# slice of each timed by hyperfine beside the same slice from the uncompressed NIfTI and beside
# mincextract of the whole MINC image, and each import's peak memory (/usr/bin/time) beside the
# decoded volume.   Usage: bench/import-formats.sh [BUILD_DIR]   (default build)
set -euo pipefail
repo="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$repo/build}"
input=/usr/share/mricron/templates/ch2better.nii.gz
"$repo/scripts/deps.sh" mricron-data hyperfine time minc-tools plastimatch
TARGETS=mriview-import "$repo/scripts/build.sh" "$build" >/dev/null
tool="$(cd "$build" && pwd)/tools/import/mriview-import"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
gzip -dc "$input" >ch2.nii
nii2mnc -quiet ch2.nii ch2.mnc >/dev/null
mincconvert -2 ch2.mnc ch2v2.mnc
plastimatch convert --input ch2.nii --output-img ch2.mha >/dev/null

hyperfine -N --warmup 2 --runs 15 --export-json times.json --style basic \
  "$tool --force --quiet ch2.nii NII" "$tool --force --quiet ch2.mnc MNC1" \
  "$tool --force --quiet ch2v2.mnc MNC2" "$tool --force --quiet ch2.mha MHA" >&2
hyperfine --warmup 2 --runs 15 --export-json extract.json --style basic \
  "mincextract -byte ch2.mnc >/dev/null" "mincextract -byte ch2v2.mnc >/dev/null" >&2
for name in ch2.nii ch2.mnc ch2v2.mnc ch2.mha; do
  /usr/bin/time -f %M -o "$name.peak" "$tool" --force --quiet "$name" PEAK
done
python3 - "$(gzip -dc "$input" | wc -c)" <<'PY'
import json, sys
def medians(name):
    return [r["median"] for r in json.load(open(name))["results"]]
nii, mnc1, mnc2, mha = medians("times.json")
extract1, extract2 = medians("extract.json")
decoded = int(sys.argv[1])
for label, t, name, against in (("MINC1", mnc1, "ch2.mnc", extract1), ("MINC2", mnc2, "ch2v2.mnc", extract2),
                                ("MetaImage", mha, "ch2.mha", None), ("NIfTI", nii, "ch2.nii", None)):
    peak = int(open(name + ".peak").read()) * 1024
    extra = f", {t / against:.2f}x mincextract ({against * 1000:.0f} ms)" if against else ""
    print(f"{label}: one slice {t * 1000:.0f} ms, {t / nii:.2f}x the NIfTI's{extra}; "
          f"peak {peak / 2**20:.1f} MiB, {peak / decoded:.2f}x the decoded volume")
PY
