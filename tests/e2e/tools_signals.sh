#!/usr/bin/env bash
# The importer and the exporter under a file size limit and under termination signals: a file too
# large is a failure that names it, a run stopped by TERM says what it wrote and what it left, and
# no temporary file is left behind, even after SIGKILL.
set -u
bin=$(realpath "$(dirname "$1")/../..")
import=$bin/tools/import/mriview-import
export=$bin/tools/export/mriview-export
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1
failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}
temporaries() {
  find "$work" -name '.mriview-*' | wc -l
}

# A 64 x 64 x 400 NIfTI-1 volume of 16-bit samples.
python3 - <<'PY'
import struct
h = bytearray(348)
struct.pack_into('<i', h, 0, 348)
struct.pack_into('<8h', h, 40, 3, 64, 64, 400, 1, 1, 1, 1)
struct.pack_into('<hh', h, 70, 4, 16)
struct.pack_into('<8f', h, 76, 1, 1, 1, 1, 1, 1, 1, 1)
struct.pack_into('<f', h, 108, 352)
h[344:348] = b'n+1\0'
open('vol.nii', 'wb').write(bytes(h) + bytes(4) + bytes((i * 7) % 256 for i in range(64 * 64 * 400 * 2)))
PY

# --- a file size limit below a data file's 65,025 bytes ----------------------------------------------
(ulimit -f 40; exec "$import" vol.nii LIMITED -q 2>limited.err)
status=$?
[ "$status" = 1 ] || fail "import under a size limit: status $status"
grep -qx "mriview-import: cannot write ./LIMITED.IM2: File too large" limited.err ||
  fail "import under a size limit said: $(cat limited.err)"
"$import" vol.nii PAIR -q || fail "import: status $?"
for format in nii dcm; do
  (ulimit -f 40; exec "$export" -q --format "$format" PAIR.IM2 . 2>"export-$format.err")
  status=$?
  [ "$status" = 1 ] || fail "export $format under a size limit: status $status"
  grep -qx "mriview-export: cannot write ./PAIR.$format: File too large" "export-$format.err" ||
    fail "export $format under a size limit said: $(cat "export-$format.err")"
done
[ "$(temporaries)" = 0 ] || fail "temporary files left under a size limit"

# --- TERM at any moment of --all, once the program has started --------------------------------------------------------------------
for round in 1 2 3 4 5 6; do
  mkdir "term$round"
  "$import" vol.nii "term$round/B" --all --one-folder -q 2>"term$round.err" &
  pid=$!
  sleep "0.$((round * 15 + 5))"
  kill -TERM "$pid"
  wait "$pid"
  status=$?
  lines=$(wc -l <"term$round.err")
  written=$(find "term$round" -name '*.IM3' | wc -l)
  if [ "$status" = 0 ]; then
    [ "$written" = 400 ] || fail "TERM round $round: status 0 with $written pairs"
  elif [ "$status" = 143 ] && [ "$lines" = 0 ] && [ "$written" = 0 ]; then
    : # a loaded machine: the signal came before the program had begun
  elif grep -qx "mriview-import: stopped by a signal before anything was written" "term$round.err"; then
    [ "$written" = 0 ] || fail "TERM round $round: nothing written, says the tool, but $written pairs are there"
  else
    said=$(sed -n 's/^mriview-import: stopped by signal 15 (Terminated): \([0-9]*\) of 400 pairs written.* left unwritten$/\1/p' "term$round.err")
    [ "$said" = "$written" ] || fail "TERM round $round: $written pairs there, the tool said: $(cat "term$round.err")"
  fi
  [ "$status" = 0 ] || [ "$status" = 143 ] || [ "$lines" = 1 ] || fail "TERM round $round: $lines lines: $(cat "term$round.err")"
done

# --- KILL leaves no temporary file ------------------------------------------------------------------
# killAt ROUND ARGS...: the importer killed a moment into --all, later each round.
killAt() {
  local round=$1
  shift
  "$import" vol.nii "$@" --all --one-folder -q 2>/dev/null &
  pid=$!
  sleep "0.0$((round * 13))"
  kill -KILL "$pid"
  wait "$pid" 2>/dev/null
} 2>/dev/null
# Writing new pairs, no file has a name before it is whole (where the file system makes files
# without names; elsewhere the next run clears them, as below).
for round in 1 2 3 4 5; do
  mkdir "new$round"
  killAt "$round" "new$round/B"
done
if python3 -c 'import os, sys; os.close(os.open(sys.argv[1], os.O_TMPFILE | os.O_RDWR))' new1 2>/dev/null; then
  [ "$(temporaries)" = 0 ] || fail "$(temporaries) temporary files left after SIGKILL"
fi
# Replacing pairs, a kill between naming the new file and renaming it over the old one leaves the
# name; the next run into that folder removes it.
mkdir replaced
"$import" vol.nii replaced/B --all --one-folder -q || fail "import before the kills: status $?"
for round in 1 2 3 4 5; do killAt "$round" replaced/B --force; done
for round in 1 2 3 4 5; do
  "$import" vol.nii "new$round/LAST" -q || fail "import after the kills: status $?"
done
"$import" vol.nii replaced/LAST -q || fail "import after the kills: status $?"
[ "$(temporaries)" = 0 ] || fail "$(temporaries) temporary files left after SIGKILL and a later run"

[ "$failures" = 0 ] || exit 1
echo "the tools under a size limit and signals: ok"
