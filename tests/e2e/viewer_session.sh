#!/usr/bin/env bash
# A whole session of the real program, headless: a slice loaded, the window changed, the five
# colour tables cycled, a hard copy, ESC out of every dialog, and the end. The screens at start-up,
# after the load and after the window change are compared pixel for pixel with
# tests/fixtures/viewer; a missing reference is written there and the check fails, to be looked
# at before it is committed.
set -u
prog=$(realpath "$1")
repo=$(realpath "$2")
golden=$repo/tests/fixtures/viewer
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1
mkdir MRIDATA pages
cp "$repo"/MRIDATA/PHANTOM.IM2 "$repo"/MRIDATA/PHANTOM.IM3 MRIDATA/
failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

cat >script.txt <<'SCRIPT'
shot start.png
RET                    # image file: the list holds ".." and PHANTOM
DOWN RET
shot phantom.png
DOWN DOWN RET          # window: level 2048, width 4096
HOME "2048" RET
HOME "4096" RET
RET
shot window.png
UP RET                 # colour tables 2, 3, 4, 5 and 1 again
dump table2.json
RET RET RET
dump table5.json
RET
dump table1.json
COPY
dump copied.json
UP RET                 # ESC out of the file selector
ESC
DOWN DOWN RET          # and out of the window dialog
ESC
dump cancelled.json
ESC                    # ESC in the menu asks the end question; NO goes back
RIGHT RET
DOWN DOWN DOWN RET     # item 4, YES
RET
SCRIPT
"$prog" --headless --script script.txt --log log.txt --print-dir pages >out.txt 2>err.txt
status=$?
[ "$status" -eq 0 ] || fail "exit status $status, expected 0 ($(cat err.txt))"
grep -qx 'end 0' log.txt || fail "log has no 'end 0'"

for shot in start phantom window; do
  if [ ! -f "$shot.png" ]; then
    fail "$shot.png was not written"
  elif [ ! -f "$golden/$shot.png" ]; then
    cp "$shot.png" "$golden/$shot.png"
    fail "no reference for $shot.png: written to $golden, look at it before committing"
  else
    diff=$(compare -metric AE "$shot.png" "$golden/$shot.png" null: 2>&1)
    [ "$diff" = 0 ] || fail "$shot.png differs from its reference in $diff pixels"
  fi
done

# Entry i (0-based) of the palette of a dump, as "r,g,b".
entry() { grep -o '"palette": \[[][0-9,]*' "$1" | grep -o '\[[0-9]*,[0-9]*,[0-9]*\]' |
  sed -n "$(($2 + 1))p" | tr -d '[]'; }
for f in table2 table5 table1 copied cancelled; do [ -f $f.json ] || fail "$f.json was not written"; done
[ "$(entry table2.json 3)" = 0,0,12 ] || fail "table 2: entry 3 is $(entry table2.json 3)"
[ "$(entry table5.json 1)" = 0,0,6 ] || fail "table 5: entry 1 is $(entry table5.json 1)"
[ "$(entry table1.json 9)" = 9,9,9 ] || fail "table 1: entry 9 is $(entry table1.json 9)"
grep -q '"printerBytes": 0,' table1.json || fail "printed before COPY"
grep -q '"printerBytes": 0,' copied.json && fail "COPY printed nothing"
ls pages/page-0001.png >/dev/null 2>&1 || fail "COPY made no page"
# The hard copy's beep and no other.
grep -q '"beeps": \[500\]' cancelled.json || fail "beeps: $(grep -o '"beeps": [^]]*]' cancelled.json)"
[ "$failures" -eq 0 ] && echo ok
exit "$failures"
