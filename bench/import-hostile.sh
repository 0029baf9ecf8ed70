#!/usr/bin/env bash
# The importer's memory on hostile inputs: tiny files that claim huge images, refused from their
# headers, a 1 MB .nii.gz that really holds 1 GiB of zeros (1024^3 uint8), imported within
# twice its decoded size, 2048^2 pictures behind 200 MB of text, trailing bytes or comment, and a
# 4 GiB sparse file that starts as a DICOM slice. Prints each input's outcome, time and peak
# resident memory.
#   Usage: bench/import-hostile.sh [BUILD_DIR]   (default build)
set -euo pipefail
repo="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$repo/build}"
"$repo/scripts/deps.sh" time
TARGETS=mriview-import "$repo/scripts/build.sh" "$build" >/dev/null
tool="$(cd "$build" && pwd)/tools/import/mriview-import"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

python3 - "$work" <<'PY'
import gzip, struct, sys, zlib
work = sys.argv[1]
def nifti(dims, datatype, bitpix):
    h = bytearray(352)
    struct.pack_into('<i', h, 0, 348)
    struct.pack_into('<8h', h, 40, 3, *dims, 1, 1, 1, 1)
    struct.pack_into('<hh', h, 70, datatype, bitpix)
    struct.pack_into('<4f', h, 76, 1, 1, 1, 1)
    struct.pack_into('<f', h, 108, 352)
    h[344:348] = b'n+1\0'
    return bytes(h)
big = nifti((1024, 1024, 1024), 4, 16)
open(f'{work}/claims-2GiB.nii', 'wb').write(big)
open(f'{work}/claims-2GiB.nii.gz', 'wb').write(gzip.compress(big))
with gzip.open(f'{work}/zeros-1GiB.nii.gz', 'wb', compresslevel=9) as out:
    out.write(nifti((1024, 1024, 1024), 2, 8))
    block = bytes(1 << 24)
    for _ in range(64):
        out.write(block)
def el(g, e, vr, val):
    if vr == b'OW':
        return struct.pack('<HH', g, e) + vr + b'\0\0' + struct.pack('<I', len(val)) + val
    return struct.pack('<HH', g, e) + vr + struct.pack('<H', len(val)) + val
meta = el(2, 0x10, b'UI', b'1.2.840.10008.1.2.1\0')
meta = el(2, 0, b'UL', struct.pack('<I', len(meta))) + meta
us = lambda v: struct.pack('<H', v)
ds = (el(0x28, 2, b'US', us(1)) + el(0x28, 4, b'CS', b'MONOCHROME2 ') + el(0x28, 0x10, b'US', us(40000)) +
      el(0x28, 0x11, b'US', us(40000)) + el(0x28, 0x100, b'US', us(16)) + el(0x28, 0x101, b'US', us(16)) +
      el(0x28, 0x102, b'US', us(15)) + el(0x28, 0x103, b'US', us(0)) + el(0x7fe0, 0x10, b'OW', bytes(512)))
open(f'{work}/claims-3GiB.dcm', 'wb').write(bytes(128) + b'DICM' + meta + ds)
# 2048 x 2048 16-bit grey pictures with 200 MB that are not the picture.
side, junk = 2048, 200 << 20
pixels = bytes((i * 37) & 0xff for i in range(side * 2)) * side
def chunk(kind, data):
    return struct.pack('>I', len(data)) + kind + data + struct.pack('>I', zlib.crc32(kind + data))
rows = b''.join(b'\0' + pixels[y * side * 2:(y + 1) * side * 2] for y in range(side))
with open(f'{work}/text-200MB.png', 'wb') as out:
    out.write(b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', side, side, 16, 0, 0, 0, 0)))
    out.write(chunk(b'tEXt', b'Comment\0' + b'x' * junk))
    out.write(chunk(b'IDAT', zlib.compress(rows, 1)) + chunk(b'IEND', b''))
header = f'P5 {side} {side} 65535\n'.encode()
open(f'{work}/trailing-200MB.pgm', 'wb').write(header + pixels + bytes(junk))
open(f'{work}/comment-200MB.pgm', 'wb').write(b'P5\n#' + b'x' * junk + f'\n{side} {side} 65535\n'.encode() + pixels)
PY
# A slice from Debian's pydicom test files, then nothing up to 4 GiB.
cp /usr/lib/python3/dist-packages/pydicom/data/test_files/MR_small.dcm "$work/sparse-4GiB.dcm"
truncate -s 4G "$work/sparse-4GiB.dcm"

for input in claims-2GiB.nii claims-2GiB.nii.gz claims-3GiB.dcm zeros-1GiB.nii.gz text-200MB.png \
  trailing-200MB.pgm comment-200MB.pgm sparse-4GiB.dcm; do
  size=$(stat -c %s "$work/$input")
  status=0
  /usr/bin/time -f '%M %e' -o "$work/peak" "$tool" --force --quiet "$work/$input" "$work/OUT" 2>"$work/err" ||
    status=$?
  read -r peak_kib seconds < <(tail -1 "$work/peak")
  printf '%-20s %10d bytes  status %d  %6s s  peak %5d MiB  %s\n' "$input" "$size" "$status" "$seconds" \
    $((peak_kib / 1024)) "$(sed 's/^[^:]*: [^:]*: //' "$work/err" | cut -c1-100)"
done
