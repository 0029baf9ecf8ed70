#!/usr/bin/env bash
# Output that cannot be written (a full device, a file size limit) ends a headless run with
# status 1 and a line that names the file and says why; a shot or printed page is whole or not
# there at all; an unreadable standard input is no script.
set -u
mriview=$(realpath "$1")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1
mkdir MRIDATA
head -c 65025 /dev/zero >MRIDATA/SLICE.IM2
head -c 65025 /dev/zero >MRIDATA/SLICE.IM3
failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

# lost NAME LIMIT_KB PATTERN SCRIPT OPTIONS...: status 1 and PATTERN on standard error, under a
# file size limit of LIMIT_KB ("-" for none).
lost() {
  local name=$1 limit=$2 pattern=$3 script=$4
  shift 4
  printf '%s\n' "$script" >"$name.script"
  local status
  (
    [ "$limit" = - ] || ulimit -f "$limit"
    exec "$mriview" --headless --script "$name.script" "$@" 2>"$name.err"
  )
  status=$?
  [ "$status" = 1 ] || fail "$name: status $status, wanted 1: $(cat "$name.err")"
  grep -q -- "$pattern" "$name.err" || fail "$name: no '$pattern' in: $(cat "$name.err")"
  # Said once, however many times the same output fails.
  [ "$(grep -c -- "$pattern" "$name.err")" -le 1 ] || fail "$name: '$pattern' said more than once"
}

lost log - "cannot write the log /dev/full: No space left on device" "ESC" --log /dev/full
lost printer - "cannot write the printer file /dev/full: No space left on device" "COPY" --printer /dev/full
lost printer-limit 8 "cannot write the printer file $work/printer.bin: File too large" "COPY" \
  --printer "$work/printer.bin"
lost page-limit 2 "cannot write $work/pages/page-0001.png: File too large" "COPY" --print-dir "$work/pages"
touch "$work/blocker"
lost print-dir - "cannot create $work/blocker/pages: Not a directory" "COPY" --print-dir "$work/blocker/pages"
lost pdf - "cannot write $work/nowhere/run.pdf: No such file or directory" "COPY" \
  --print-pdf "$work/nowhere/run.pdf"
lost pdf-full - "cannot write /dev/full: No space left on device" "COPY" --print-pdf /dev/full
ls -A "$work/pages" | grep -q . && fail "a page that could not be written left files: $(ls -A "$work/pages")"

# A shot over an older one: the old picture stays whole and nothing else is left beside it.
mkdir shots
printf 'old' >shots/menu.png
lost shot-limit 2 "script line 1: cannot write shots/menu.png: File too large" "shot shots/menu.png" \
  --log "$work/shot.log"
[ "$(cat shots/menu.png)" = old ] || fail "the old shot was overwritten with part of a picture"
[ "$(ls -A shots)" = menu.png ] || fail "a temporary file was left: $(ls -A shots)"
grep -qx "end 1" shot.log || fail "the log does not end with 'end 1': $(cat shot.log)"

# The run stops where the output was lost: the key after the COPY is never taken.
lost stops - "printer file" "COPY
shot after.png" --printer /dev/full
[ -e after.png ] && fail "the run went on after the printer file was lost"

# Standard input closed, or a folder: an unreadable script.
"$mriview" --headless --script - <&- 2>closed.err
status=$?
[ "$status" = 1 ] && grep -q "cannot read the script from standard input" closed.err ||
  fail "closed standard input: status $status: $(cat closed.err)"
"$mriview" --headless --script - <"$work" 2>folder.err
status=$?
[ "$status" = 1 ] && grep -q "standard input: Is a directory" folder.err ||
  fail "a folder as standard input: status $status: $(cat folder.err)"

[ "$failures" -eq 0 ]
