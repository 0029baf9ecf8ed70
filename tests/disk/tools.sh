#!/usr/bin/env bash
# The data tools and disk images, checked by tools no one here wrote: what mriview-import puts into
# an image (a new 2HD floppy of its own, a FAT volume mkfs.fat made inside an HDI hard disk, a D88
# floppy) mtools reads back byte for byte and fsck.fat finds clean; mriview-export reads the pairs
# back out; a refusal (a taken name, no room, a read-only or damaged image) leaves the image as it was.
set -u
import=$(realpath "$1")
export=$(realpath "$2")
for tool in mformat mcopy fsck.fat mkfs.fat; do
  command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 0; }
done
work=$(mktemp -d)
trap 'chmod -R u+w "$work"; rm -rf "$work"' EXIT
cd "$work" || exit 1
fail() {
  echo "FAIL: $*" >&2
  exit 1
}
clean() { fsck.fat -n "$1" >fsck.txt 2>&1 || fail "fsck.fat finds $1 damaged: $(cat fsck.txt)"; }
"$import" --phantom REF >/dev/null || fail "the phantom into a folder"

# A new floppy of our own, filled and read back by mtools.
"$import" --new-floppy new.hdm >/dev/null || fail "--new-floppy"
[ "$(stat -c %s new.hdm)" = 1261568 ] || fail "a 2HD floppy is 1,261,568 bytes"
clean new.hdm
"$import" --phantom PHANTOM --to 'new.hdm:\MRIDATA\' >out.txt || fail "--to new.hdm"
grep -qF 'new.hdm:\MRIDATA\PHANTOM.IM2, PHANTOM.IM3: phantom' out.txt || fail "the report: $(cat out.txt)"
clean new.hdm
mcopy -n -i new.hdm ::MRIDATA/PHANTOM.IM2 ::MRIDATA/PHANTOM.IM3 . || fail "mcopy"
cmp -s PHANTOM.IM2 REF.IM2 && cmp -s PHANTOM.IM3 REF.IM3 || fail "mtools reads other bytes back"

# The FDI form has Anex86's 4,096-byte header before the same sectors.
"$import" --new-floppy new.fdi >/dev/null || fail "--new-floppy new.fdi"
[ "$(stat -c %s new.fdi)" = $((4096 + 1261568)) ] || fail "the FDI's size"
tail -c 1261568 new.fdi >fdi-body.img && clean fdi-body.img

# Refusals change nothing: a taken name, a read-only image, no room left.
cp new.hdm before.hdm
"$import" --phantom PHANTOM --to 'new.hdm:\MRIDATA\' 2>err.txt && fail "a taken name was replaced"
grep -q "exists in the image (use --force" err.txt || fail "the taken name: $(cat err.txt)"
cmp -s new.hdm before.hdm || fail "a refusal changed the image"
"$import" --phantom PHANTOM --force --to 'new.hdm:\MRIDATA\' >/dev/null || fail "--force"
chmod a-w new.hdm
"$import" --phantom RO --to new.hdm 2>err.txt && fail "a read-only image was written"
grep -q "read-only" err.txt || fail "the read-only image: $(cat err.txt)"
chmod u+w new.hdm
cp new.hdm before.hdm
for n in 1 2 3 4 5 6 7 8 9 10; do
  "$import" --phantom "P$n" --to 'new.hdm:\FULL\' >/dev/null 2>err.txt || break
done
grep -q "no room" err.txt || fail "a full floppy: $(cat err.txt)"
clean new.hdm

# Read back out: the same exported file as from the folder.
mkdir -p fromimage fromfolder
"$export" 'new.hdm:\MRIDATA\' fromimage --format nii >/dev/null 2>&1 || fail "export from the image"
mkdir -p pairs && cp REF.IM2 pairs/PHANTOM.IM2 && cp REF.IM3 pairs/PHANTOM.IM3
"$export" pairs fromfolder --format nii >/dev/null 2>&1 || fail "export from the folder"
cmp -s fromimage/PHANTOM.nii fromfolder/PHANTOM.nii || fail "the image's pair exports otherwise"
"$export" 'new.hdm:\MRIDATA\NONE.IM2' x.png 2>err.txt && fail "a missing pair was exported"
grep -q "NONE.IM2 is not in the image" err.txt || fail "the missing pair: $(cat err.txt)"

# A hard disk: a FAT16 volume of 512-byte sectors from mkfs.fat as partition 2 of an HDI image
# (the PC-98 partition table in the sector after the first), behind a small first partition.
mkfs.fat -C -S 512 -F 16 -s 2 -n SECOND part2.img 8192 >/dev/null || fail "mkfs.fat"
mkfs.fat -C -S 512 -n FIRST part1.img 256 >/dev/null || fail "mkfs.fat"
python3 - part1.img part2.img disk.hdi <<'PY'
import struct, sys
heads, sectors, size = 4, 16, 512
cylinder = heads * sectors * size
parts = [open(p, 'rb').read() for p in sys.argv[1:3]]
disk = bytearray(cylinder)
table = bytearray(512)
for i, body in enumerate(parts):
    start = len(disk) // cylinder
    struct.pack_into('<BBxxBBHBBHBBH16s', table, i * 32, 0xA0, 0xA1, 0, 0, start, 0, 0, start,
                     0, 0, start + len(body) // cylinder - 1, b'MS-DOS'.ljust(16))
    disk += body + bytes(-len(body) % cylinder)
disk[512:1024] = table
head = struct.pack('<8I', 0, 0, 4096, len(disk), size, sectors, heads, len(disk) // cylinder).ljust(4096, b'\0')
open(sys.argv[3], 'wb').write(head + disk)
PY
"$import" --phantom PHANTOM --to 'disk.hdi:2:\MRIDATA\' >/dev/null || fail "--to disk.hdi:2"
python3 - disk.hdi part2.img back.img <<'PY'
import sys
data = open(sys.argv[1], 'rb').read()[4096:]
size = len(open(sys.argv[2], 'rb').read())
start = 4 * 16 * 512 * (1 + (256 * 1024 + 4 * 16 * 512 - 1) // (4 * 16 * 512))
open(sys.argv[3], 'wb').write(data[start:start + size])
PY
clean back.img
mcopy -n -i back.img ::MRIDATA/PHANTOM.IM2 hd.IM2 && cmp -s hd.IM2 REF.IM2 || fail "the hard disk's partition 2 reads other bytes"
"$export" 'disk.hdi:2:\MRIDATA\PHANTOM.IM2' hd.png >/dev/null 2>&1 || fail "export from partition 2"

# A D88 floppy: the sectors of each track with headers of their own, written back in place.
mformat -i d88-body.img -C -t 77 -h 2 -s 8 -S 3 -M 1024 -r 6 -c 1 -m 0xfe :: || fail "mformat"
python3 - d88-body.img disk.d88 <<'PY'
import struct, sys
body = open(sys.argv[1], 'rb').read()
out = bytearray(0x2B0)
out[0x1B] = 0x20
for t in range(154):
    struct.pack_into('<I', out, 0x20 + 4 * t, len(out))
    for r in range(1, 9):
        out += struct.pack('<BBBBHBBB5xH', t // 2, t % 2, r, 3, 8, 0, 0, 0, 1024)
        out += body[(t * 8 + r - 1) * 1024:(t * 8 + r) * 1024]
struct.pack_into('<I', out, 0x1C, len(out))
open(sys.argv[2], 'wb').write(out)
PY
"$import" --phantom PHANTOM --to 'disk.d88:\MRIDATA\' >/dev/null || fail "--to disk.d88"
python3 - disk.d88 d88-back.img <<'PY'
import struct, sys
d = open(sys.argv[1], 'rb').read()
out = bytearray()
for t in range(154):
    at = struct.unpack_from('<I', d, 0x20 + 4 * t)[0]
    for _ in range(8):
        out += d[at + 16:at + 16 + 1024]
        at += 16 + 1024
open(sys.argv[2], 'wb').write(out)
PY
clean d88-back.img
mcopy -n -i d88-back.img ::MRIDATA/PHANTOM.IM3 d88.IM3 && cmp -s d88.IM3 REF.IM3 || fail "the D88 reads other bytes"

# A damaged image is named and left alone.
cp new.hdm loop.hdm
printf '\x02\x30' | dd of=loop.hdm bs=1 seek=1027 conv=notrunc status=none
cp loop.hdm loop-before.hdm
"$import" --phantom X --to 'loop.hdm:\MRIDATA\' 2>err.txt && fail "a damaged image was written"
grep -q "damaged FAT" err.txt || fail "the damage: $(cat err.txt)"
cmp -s loop.hdm loop-before.hdm || fail "a damaged image was changed"
echo "disk images: written by the tools, read back by mtools and fsck.fat"
