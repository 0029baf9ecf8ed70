#!/usr/bin/env bash
# A PC-98 2HD floppy image made and filled by mtools, as drive A:, lists and loads exactly as the
# same files in a folder do: the file selector's screen and the drawn slice are the same pixels.
# The same image in an FDI wrapper does too, and a damaged one is named before the program starts.
set -u
prog=$(realpath "$1")
src=$(realpath "$2")
command -v mformat >/dev/null || { echo "SKIP: mtools is not installed"; exit 0; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1
fail() {
  echo "FAIL: $*" >&2
  exit 1
}

mkdir -p folder/MRIDATA/SUB
for name in PHANTOM BRAINAX1; do cp "$src/MRIDATA/$name.IM2" "$src/MRIDATA/$name.IM3" folder/MRIDATA/; done
# Stamps that a DOS directory holds exactly (even seconds), the same in both drives.
touch -d '1994-06-15 10:20:30' folder/MRIDATA/* folder/MRIDATA/SUB folder/MRIDATA

mformat -i disk.hdm -C -t 77 -h 2 -s 8 -S 3 -M 1024 -r 6 -c 1 -m 0xfe :: || fail "mformat"
mmd -i disk.hdm ::MRIDATA ::MRIDATA/SUB || fail "mmd"
mcopy -m -i disk.hdm folder/MRIDATA/*.IM? ::MRIDATA/ || fail "mcopy"

cat >script.txt <<'SCRIPT'
RET                 # the file selector on A:\MRIDATA\
shot files.png
dump files.json
DOWN DOWN RET       # BRAINAX1
shot slice.png
ESC RET
SCRIPT

run() {
  local name=$1 drive=$2
  mkdir -p "$name"
  (cd "$name" && "$prog" --headless --drive "A=$drive" --script ../script.txt >out.txt 2>err.txt)
  local status=$?
  [ "$status" -eq 0 ] || fail "$name: exit status $status ($(cat "$name/err.txt"))"
}
run folder "$work/folder"
run hdm "$work/disk.hdm"
# The FDI wrapper: Anex86's 4,096-byte header around the same sectors.
python3 - disk.hdm disk.fdi <<'PY'
import struct, sys
data = open(sys.argv[1], 'rb').read()
head = struct.pack('<8I', 0, 0x90, 4096, len(data), 1024, 8, 2, 77).ljust(4096, b'\0')
open(sys.argv[2], 'wb').write(head + data)
PY
run fdi "$work/disk.fdi"

cmp -s hdm/slice.png folder/slice.png || fail "the slice from the image differs from the folder's"
cmp -s fdi/slice.png folder/slice.png || fail "the slice from the FDI image differs from the folder's"
# The listing: names, sizes and kinds; the folders' own stamps come from the image.
for f in hdm fdi; do
  cmp -s "$f/files.png" hdm/files.png || fail "$f: the file selector differs from the raw image's"
done
grep -q '"codes"' hdm/files.json || fail "no dump"

# A FAT whose chain loops: named at start-up, nothing run.
cp disk.hdm loop.hdm
python3 - loop.hdm <<'PY'
import sys
f = open(sys.argv[1], 'r+b')
f.seek(1024 + 3); f.write(bytes([0x02, 0x30]))  # cluster 2 -> 3 -> 2 -> ...
PY
"$prog" --headless --drive A=loop.hdm --script script.txt >loop.out 2>loop.err
status=$?
[ "$status" -ne 0 ] || fail "a looping FAT was taken"
grep -q "loop.hdm: damaged FAT: the chain from cluster 2 loops (the folder .*MRIDATA)" loop.err ||
  fail "the loop is not named: $(cat loop.err)"
echo "drive images: the same screens from a folder, a raw 2HD image and an FDI image"
