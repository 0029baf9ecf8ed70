#!/usr/bin/env bash
# What a newcomer meets at the command line: ./run answers -h, --help and --version with or
# without a display and falls back on the demo without one; a display that cannot be opened is
# named with what was tried; --headless without a script says it needs one; "--" ends the
# options; a lettered drive that the drive list does not reach is pointed out.
# Usage: command_line.sh MRIVIEW REPO
set -uo pipefail
mriview=$(realpath "$1")
repo=$(realpath "$2")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# ./run in a tree of its own: the real viewer in place of a build, nothing to install or build.
tree="$work/tree"
mkdir -p "$tree/scripts" "$tree/build/src/frontend"
cp "$repo/run" "$tree/run"
cp "$repo/scripts/demo.script" "$tree/scripts/"
printf '#!/bin/sh\nexit 0\n' >"$tree/scripts/deps.sh"
cp "$tree/scripts/deps.sh" "$tree/scripts/build.sh"
chmod +x "$tree/scripts/"*.sh
# The stand-in machine shows no symbolic links on its drives.
cp -r "$repo/MRIDATA" "$tree/MRIDATA"
ln -s "$mriview" "$tree/build/src/frontend/mriview"

for arg in -h --help --version; do
  env -u DISPLAY -u WAYLAND_DISPLAY "$tree/run" "$arg" >"$work/run.out" 2>"$work/run.err" ||
    fail "./run $arg: status $?: $(cat "$work/run.err")"
  "$mriview" "$arg" >"$work/direct.out"
  cmp -s "$work/run.out" "$work/direct.out" || fail "./run $arg without a display: $(cat "$work/run.out" "$work/run.err")"
done
(cd "$work" && TMPDIR=$work env -u DISPLAY -u WAYLAND_DISPLAY "$tree/run" >"$work/demo.out" 2>&1) ||
  fail "./run without a display: status $?: $(cat "$work/demo.out")"
grep -q "no display (neither DISPLAY nor WAYLAND_DISPLAY is set); running the demo script headless" "$work/demo.out" &&
  grep -q "demo-11-end.png" "$work/demo.out" || fail "./run without a display: $(cat "$work/demo.out")"

# A display named but not there: the window names it and the drivers it tried.
DISPLAY=:987654 WAYLAND_DISPLAY='' "$mriview" --drive "A=$repo" >"$work/broken.out" 2>&1
status=$?
[ "$status" = 1 ] || fail "a broken display: status $status"
grep -q "^mriview: no display for a window (.*DISPLAY=:987654; SDL's video drivers tried: .*x11.*); run it with --headless --script" \
  "$work/broken.out" || fail "a broken display: $(cat "$work/broken.out")"

# Without a script a headless run still ends as it did (3 at the first wait for a key; 4 where the
# start-up check refuses), and says what it lacks.
(cd "$work" && "$mriview" --headless --drive "A=$repo") >"$work/headless.out" 2>&1
status=$?
[ "$status" = 3 ] && grep -q "^mriview: --headless needs --script FILE" "$work/headless.out" ||
  fail "--headless alone: status $status: $(cat "$work/headless.out")"
(cd "$work" && "$mriview" --headless --graphics absent --drive "A=$repo") >"$work/headless.out" 2>&1
status=$?
[ "$status" = 4 ] || fail "--headless --graphics absent without a script: status $status"

(cd "$work" && "$mriview" --headless --script /dev/null --drive "A=$repo" -- >"$work/dashes.out" 2>&1)
status=$?
[ "$status" = 3 ] || fail "'--' at the end: status $status: $(cat "$work/dashes.out")"
"$mriview" -- --version >"$work/after.out" 2>&1 && fail "'-- --version' was taken as an option"
grep -q "unexpected argument --version" "$work/after.out" || fail "'-- --version': $(cat "$work/after.out")"

(cd "$repo" && "$mriview" --headless --script /dev/null --drive "C=$work") >"$work/drives.out" 2>&1
grep -q "^mriview: the file selector's drive list .* (A: to B: here), so it does not reach C:" "$work/drives.out" ||
  fail "--drive C=DIR alone: $(cat "$work/drives.out")"
(cd "$repo" && "$mriview" --headless --script /dev/null --drive "B=$work") >"$work/drives.out" 2>&1
grep -q "drive list" "$work/drives.out" && fail "--drive B=DIR: $(cat "$work/drives.out")"
echo "command line: ok"
