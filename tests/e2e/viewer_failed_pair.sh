#!/usr/bin/env bash
# A slice whose IM3 file is missing: the buzzer sounds for 1.5 s with the message, and the screen
# afterwards is the one before the choice, picture, count and title included.
set -u
prog=$(realpath "$1")
repo=$(realpath "$2")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1
mkdir MRIDATA
cp "$repo"/MRIDATA/PHANTOM.IM2 "$repo"/MRIDATA/PHANTOM.IM3 MRIDATA/
cp "$repo"/MRIDATA/PHANTOM.IM2 MRIDATA/SOLO.IM2
fail() {
  echo "FAIL: $*" >&2
  exit 1
}

cat >script.txt <<'SCRIPT'
RET DOWN RET          # PHANTOM: "..", PHANTOM, SOLO
shot before.png
RET DOWN RET          # SOLO, below it
shot after.png
dump after.json
ESC RET
SCRIPT
"$prog" --headless --script script.txt --log log.txt >out.txt 2>err.txt
status=$?
[ "$status" -eq 0 ] || fail "exit status $status, expected 0 ($(cat err.txt))"
[ "$(grep -c '^beep' log.txt)" -eq 1 ] && grep -qx 'beep 1500' log.txt || fail "beeps: $(grep '^beep' log.txt)"
grep -q '"beeps": \[1500\]' after.json || fail "after.json: $(grep -o '"beeps": [^]]*]' after.json)"
diff=$(compare -metric AE before.png after.png null: 2>&1)
[ "$diff" = 0 ] || fail "the screen changed in $diff pixels"
echo ok
