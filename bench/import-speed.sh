#!/usr/bin/env bash
# The importer against plain decompression: one axial slice of the 35 M-voxel ch2better.nii.gz
# (Debian's mricron-data) next to `gzip -dc` of the same file, timed together by hyperfine, and
# the import's peak memory (/usr/bin/time) next to the decoded volume. Goals: within 1.5x the
# time, within 2x the memory.   Usage: bench/import-speed.sh [BUILD_DIR]   (default build)
set -euo pipefail
repo="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$repo/build}"
input=/usr/share/mricron/templates/ch2better.nii.gz
"$repo/scripts/deps.sh" mricron-data hyperfine time
TARGETS=mriview-import "$repo/scripts/build.sh" "$build" >/dev/null
tool="$(cd "$build" && pwd)/tools/import/mriview-import"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

hyperfine --warmup 2 --runs 15 --export-json "$work/times.json" --style basic \
  "gzip -dc $input >/dev/null" "$tool --force --quiet $input $work/SLICE" >&2
decoded=$(gzip -dc "$input" | wc -c)
/usr/bin/time -f %M -o "$work/peak" "$tool" --force --quiet "$input" "$work/SLICE"
peak_kib=$(cat "$work/peak")
python3 - "$work/times.json" "$decoded" "$peak_kib" <<'PY'
import json, sys
times = {r["command"].split()[0]: r["median"] for r in json.load(open(sys.argv[1]))["results"]}
gzip, tool = times["gzip"], [t for c, t in times.items() if c != "gzip"][0]
decoded, peak = int(sys.argv[2]), int(sys.argv[3]) * 1024
print(f"one slice: {tool * 1000:.0f} ms, gzip -dc: {gzip * 1000:.0f} ms, ratio {tool / gzip:.2f}x (goal 1.5x)")
print(f"peak: {peak / 2**20:.1f} MiB, decoded volume: {decoded / 2**20:.1f} MiB, ratio {peak / decoded:.2f}x (goal 2x)")
PY
