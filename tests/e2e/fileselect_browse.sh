#!/usr/bin/env bash
# The file selector through the whole program: browse into a directory of 350 files and page it,
# type a path with a bad extension and one that does not exist (both refused with the long
# buzzer), then choose a file from the list and end.
set -u
prog=$(realpath "$1")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1
fail() {
  echo "FAIL: $*" >&2
  exit 1
}

mkdir -p MRIDATA/SUB MRIDATA/BIG
for name in CASE01 CASE02; do
  head -c 65025 /dev/zero >MRIDATA/$name.IM2
  head -c 65025 /dev/zero >MRIDATA/$name.IM3
done
touch MRIDATA/README.TXT
for i in $(seq 1 350); do : >"MRIDATA/BIG/$(printf 'F%03d' "$i").IM2"; done

# The single-byte text of row r, columns c1 to c2, of a dump (other cells as "~").
row() {
  sed -n 's/.*"codes": \[\([^]]*\)\].*/\1/p' "$1" | tr ',' '\n' | tr -d ' ' |
    sed -n "$((($2 - 1) * 80 + $3)),$((($2 - 1) * 80 + $4))p" |
    awk '{ printf "%s", ($1 >= 32 && $1 < 127) ? sprintf("%c", $1) : "~" }'
}
expect_row() {
  local got
  got=$(row "$1" "$2" "$3" "$4")
  [ "$got" = "$5" ] || fail "$1: row $2, columns $3-$4: '$got', expected '$5'"
}
pad() { printf "%-$1s" "$2"; }

cat >script.txt <<'SCRIPT'
RET                       # main menu: the image file
dump list.json
DOWN RET                  # into BIG
dump big.json
ROLLUP ROLLUP
dump rolled.json
SHIFT+DOWN
dump shifted.json
HOME "A:\MRIDATA\CASE01.IM2X" RET
dump badname.json
HOME "A:\MRIDATA\NONE.IM2" RET
dump missing.json
DOWN DOWN DOWN RET        # CASE01
dump chosen.json
ESC RET                   # end
SCRIPT
"$prog" --headless --script script.txt --log log.txt >out.txt 2>err.txt
status=$?
[ "$status" -eq 0 ] || fail "exit status $status, expected 0 ($(cat err.txt))"

expect_row list.json 3 76 78 "  5"
expect_row list.json 4 63 79 "$(pad 17 '..       <DIR>')"
expect_row list.json 5 63 79 "$(pad 17 'BIG      <DIR>')"
expect_row list.json 6 63 79 "$(pad 17 'SUB      <DIR>')"
expect_row list.json 7 63 70 "CASE01  "
expect_row list.json 20 14 54 "$(pad 40 'A:\MRIDATA\..')]"

expect_row big.json 3 76 78 "300"
expect_row big.json 5 63 66 "F001"
expect_row big.json 20 14 53 "$(pad 40 'A:\MRIDATA\BIG\..')"
# Two pages of half a window: lines 13 to 26, the bar still on the first row.
expect_row rolled.json 4 63 66 "F012"
expect_row rolled.json 17 63 66 "F025"
expect_row rolled.json 20 14 53 "$(pad 40 'A:\MRIDATA\BIG\F012.IM2')"
expect_row shifted.json 4 63 66 "F018"

# Both refusals list the directory the path names, from its top, with the message gone again.
for dump in badname missing; do
  expect_row $dump.json 4 63 79 "$(pad 17 '..       <DIR>')"
  expect_row $dump.json 5 63 79 "$(pad 17 'BIG      <DIR>')"
  expect_row $dump.json 20 14 53 "$(pad 40 'A:\MRIDATA\..')"
done
grep -q '"beeps": \[1500\]' badname.json || fail "badname.json: one 1500 ms beep expected"
grep -q '"beeps": \[1500, *1500\]' missing.json || fail "missing.json: two 1500 ms beeps expected"

grep -q '"beeps": \[1500, *1500\]' chosen.json || fail "chosen.json: no further beep expected"
[ "$(grep -c '^beep 1500' log.txt)" -eq 2 ] || fail "log: two beeps of 1500 ms expected"
expect_row chosen.json 20 1 40 "$(pad 40 '')"
expect_row chosen.json 1 3 12 "CASE01.IM2"
echo ok
