#!/usr/bin/env bash
# The command line of the built program: help, version, refused options and scripts, exit statuses.
set -u
mriview=$(realpath "$1")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

expect() {  # expect STATUS PATTERN -- ARGS...: the status, and PATTERN in the output
  local want=$1 pattern=$2
  shift 3
  local out status
  out=$("$mriview" "$@" 2>&1 </dev/null)
  status=$?
  if [ "$status" -ne "$want" ] || ! grep -q -- "$pattern" <<<"$out"; then
    fail "mriview $* -> status $status (want $want), output: $out"
  fi
}

expect 0 "Usage: mriview" -- --help
expect 0 "^mriview [0-9]" -- --version
expect 1 "unknown option --frobnicate" -- --frobnicate
expect 1 "takes no file names" -- HEAD01.IM2
expect 1 "needs a value" -- --headless --script
expect 1 "on, off or absent" -- --graphics sometimes
expect 1 "A to O" -- --drive Z="$work"
expect 1 "not a directory" -- --drive A="$work/missing"
expect 1 "cannot read the script" -- --headless --script "$work/missing.txt"

printf 'RET\n"abc"  # fine\nwait x\n' >"$work/bad.txt"
expect 1 "bad.txt: line 3:" -- --headless --script "$work/bad.txt"

out=$(printf 'RET\nNOSUCHKEY\n' | "$mriview" --headless --script - 2>&1)
status=$?
if [ "$status" -ne 1 ] || ! grep -q "standard input: line 2" <<<"$out"; then
  fail "script on standard input -> status $status: $out"
fi

# A good script runs the program; the log records how the run ended.
printf 'RET\n' >"$work/good.txt"
"$mriview" --headless --script "$work/good.txt" --drive A="$work" --log "$work/log.txt" >/dev/null 2>&1
status=$?
case $status in
  0 | 1 | 3 | 4) ;;
  *) fail "good script -> status $status" ;;
esac
grep -qx "end $status" "$work/log.txt" || fail "the log does not end with 'end $status': $(cat "$work/log.txt")"

[ "$failures" -eq 0 ]
