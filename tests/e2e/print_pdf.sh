#!/usr/bin/env bash
# --print-pdf: every page of the run in one PDF at the paper's size (8 × 11 inches: 640 dots at
# 80 per inch, 660 at 60), each page rendered back at the printer's pitch the same picture as its
# PNG page, dot for dot.
set -u
mriview=$(realpath "$1")
repo=$(realpath "$2")
for tool in pdfinfo pdftoppm compare; do
  if ! command -v "$tool" >/dev/null; then
    echo "skipped: $tool is not installed (scripts/deps.sh test installs it)"
    exit 0
  fi
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1
failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

# Three copies of different screens: the menu, a slice in grey, the next colour table.
cat >script.txt <<'SCRIPT'
COPY
RET DOWN RET
COPY
DOWN RET
COPY
SCRIPT
"$mriview" --headless --script script.txt --drive "A=$repo" --print-dir pages --print-pdf run.pdf 2>err.txt
status=$?
[ "$status" = 3 ] || fail "status $status, wanted 3: $(cat err.txt)"
[ "$(ls pages | wc -l)" = 3 ] || fail "expected 3 PNG pages: $(ls pages)"
pdfinfo run.pdf >info.txt 2>&1 || fail "pdfinfo cannot read the document: $(cat info.txt)"
grep -q "^Pages: *3$" info.txt || fail "the document does not have 3 pages: $(cat info.txt)"
grep -q "^Page size: *576 x 792 pts" info.txt || fail "the page is not 8 x 11 inches: $(cat info.txt)"
pdftoppm -rx 80 -ry 60 -png run.pdf back
for n in 1 2 3; do
  differing=$(compare -metric AE "back-$n.png" "pages/page-000$n.png" null: 2>&1)
  [ "$differing" = 0 ] || fail "PDF page $n differs from its PNG page in $differing dots"
done

# A document over an older file replaces it whole; no run that prints leaves it alone.
printf 'old' >again.pdf
printf 'COPY\n' | "$mriview" --headless --script - --print-pdf again.pdf 2>err.txt
pdfinfo again.pdf 2>/dev/null | grep -q "^Pages: *1$" || fail "the older file was not replaced by the document"
[ "$(ls -A | grep -c '^\.')" = 0 ] || fail "a temporary file was left: $(ls -A)"

[ "$failures" -eq 0 ]
