#!/usr/bin/env bash
# COPY in each kind of input loop of the real program: the main menu, the level field of the
# window dialog, the end question and the file list. Each copy is the exact printer byte stream
# of a hard copy and a page that shows the screen; the screen is untouched and the loop takes
# its next keys as if nothing had happened.
set -u
prog=$(realpath "$1")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1
mkdir MRIDATA pages
head -c 65025 /dev/zero >MRIDATA/SLICE.IM2
head -c 65025 /dev/zero >MRIDATA/SLICE.IM3
failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

# The single-byte text of row r, columns c1 to c2, of a dump (other cells as "~").
row() {
  sed -n 's/.*"codes": \[\([^]]*\)\].*/\1/p' "$1" | tr ',' '\n' | tr -d ' ' |
    sed -n "$((($2 - 1) * 80 + $3)),$((($2 - 1) * 80 + $4))p" |
    awk '{ printf "%s", ($1 >= 32 && $1 < 127) ? sprintf("%c", $1) : "~" }'
}

cat >script.txt <<'SCRIPT'
shot menu-before.png
COPY                   # 1: the main menu
shot menu-after.png
DOWN DOWN RET          # item 3, the window dialog, editing the level
shot field-before.png
COPY                   # 2: in the field
shot field-after.png
HOME "2048" RET        # the field still edits, and RET goes on to the width
dump field.json
ESC
DOWN RET               # item 4, the end question
shot question-before.png
COPY                   # 3: in the question
shot question-after.png
RIGHT RET              # NO: back to the menu on item 4
DOWN RET               # round to item 1, the file list
shot list-before.png
COPY                   # 4: in the list
shot list-after.png
DOWN RET               # SLICE chosen and loaded
dump loaded.json
DOWN DOWN DOWN RET     # item 4, YES
RET
SCRIPT
"$prog" --headless --script script.txt --printer printer.bin --print-dir pages --log log.txt >out.txt 2>err.txt
status=$?
[ "$status" -eq 0 ] || fail "exit status $status, expected 0 ($(cat err.txt))"

# Per copy: set-up 1B 63 31 1C 42; for each of the 20 text rows a 2-dot, two 8-dot and a 2-dot
# bit-image line of 655 bytes (header, CR, ESC S0640, 640 columns, CR LF); 0D 0A 0C 00; set-up.
copy_bytes=$((5 + 20 * 4 * 655 + 4 + 5))
[ "$copy_bytes" -eq 52414 ] || fail "layout arithmetic"
size=$(stat -c %s printer.bin)
[ "$size" -eq $((4 * copy_bytes)) ] || fail "printer got $size bytes, expected 4 copies of $copy_bytes"
layout=$(od -An -v -tx1 -w1 printer.bin | tr -d ' ' | awk -v n="$copy_bytes" '
  function expect(want) {
    if ($1 != want) { printf "byte %d (copy %d, offset %d) is %s, expected %s", NR - 1, int((NR - 1) / n) + 1, p, $1, want; exit 1 }
  }
  BEGIN {
    split("1b 63 31 1c 42", setup, " "); split("0d 0a 0c 00", eject, " ")
    split("1b 54 30 34 1b 44", two, " "); split("1b 44 1b 54 31 36", eight, " ")
    split("0d 1b 53 30 36 34 30", image, " ")
  }
  {
    p = (NR - 1) % n
    if (p < 5) expect(setup[p + 1])
    else if (p >= n - 5) expect(setup[p - (n - 5) + 1])
    else if (p >= n - 9) expect(eject[p - (n - 9) + 1])
    else {
      line = int((p - 5) / 655); q = (p - 5) % 655; spacing = line % 4 == 0 || line % 4 == 3
      if (q < 6) expect(spacing ? two[q + 1] : eight[q + 1])
      else if (q < 13) expect(image[q - 5])
      else if (q == 653) expect("0d")
      else if (q == 654) expect("0a")
      else if (spacing && $1 !~ /^0[0-3]$/) { printf "byte %d: %s in a 2-dot line", NR - 1, $1; exit 1 }
    }
  }')
[ -z "$layout" ] || fail "printer bytes: $layout"

# Each page: the screen in its top 400 dot rows (a dot wherever the screen is not black: the
# palette's only black is index 0, and no text is black), white paper below.
places="menu field question list"
number=0
for place in $places; do
  number=$((number + 1))
  page=pages/$(printf 'page-%04d.png' "$number")
  before=$place-before.png after=$place-after.png
  if [ ! -f "$before" ] || [ ! -f "$after" ]; then
    fail "$place: screenshots missing"
    continue
  fi
  cmp -s "$before" "$after" || fail "$place: COPY changed the screen"
  if [ ! -f "$page" ]; then
    fail "$place: $page was not written"
    continue
  fi
  [ "$(identify -format '%wx%h' "$page")" = 640x660 ] || fail "$page is not 640 x 660"
  convert "$before" -colorspace gray -threshold 0 -negate "$place-ink.png"
  convert "$page" -crop 640x400+0+0 +repage "$place-top.png"
  diff=$(compare -metric AE "$place-ink.png" "$place-top.png" null: 2>&1)
  [ "$diff" = 0 ] || fail "$place: the page differs from the screen in $diff dots"
  [ "$(convert "$page" -crop 640x260+0+400 +repage -format '%[fx:minima]' info:)" = 1 ] ||
    fail "$place: ink below the screen on $page"
done
[ ! -e pages/page-0005.png ] || fail "more pages than copies"

expected_log="beep 500
page pages/page-0001.png
beep 500
page pages/page-0002.png
beep 500
page pages/page-0003.png
beep 500
page pages/page-0004.png
end 0"
[ "$(cat log.txt)" = "$expected_log" ] || fail "log: $(cat log.txt)"

[ "$(row field.json 15 74 77)" = 2048 ] || fail "field after COPY: level '$(row field.json 15 74 77)'"
row loaded.json 1 1 80 | grep -q 'SLICE' || fail "list after COPY: no SLICE in the title: $(row loaded.json 1 1 80)"
[ "$failures" -eq 0 ] && echo ok
exit "$failures"
