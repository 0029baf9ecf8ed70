#!/usr/bin/env bash
# Keyboard and mouse through the end question: ESC leaves the main menu, the mouse buttons stand
# in for RET and ESC, STOP does nothing by itself, and YES shuts the devices down.
set -u
prog=$(realpath "$1")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1
mkdir MRIDATA
fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# Element i (0-based) of the "codes" or "attributes" array of a dump.
cell() {
  sed -n "s/.*\"$2\": \[\([^]]*\)\].*/\1/p" "$1" | tr ',' '\n' | sed -n "$(($3 + 1))p" | tr -d ' '
}
# Index of row r, column c (1-based).
at() { echo $((($1 - 1) * 80 + $2 - 1)); }

# "[YES/NO]" in row 20 from column 6; $2 says which word is reverse.
expect_question() {
  local dump=$1 chosen=$2 text='[YES/NO]' i
  for i in $(seq 0 7); do
    local expected
    expected=$(printf '%d' "'${text:i:1}")
    [ "$(cell "$dump" codes "$(at 20 $((6 + i)))")" = "$expected" ] || fail "$dump: column $((6 + i)) of row 20"
  done
  local yes no
  yes=$(cell "$dump" attributes "$(at 20 7)")
  no=$(cell "$dump" attributes "$(at 20 11)")
  if [ "$chosen" = YES ]; then
    [ "$yes" = 229 ] && [ "$no" = 225 ] || fail "$dump: YES should be highlighted ($yes, $no)"
  else
    [ "$yes" = 225 ] && [ "$no" = 229 ] || fail "$dump: NO should be highlighted ($yes, $no)"
  fi
}

cat >script.txt <<'SCRIPT'
ESC
dump q1.json
STOP
"N"
dump q2.json
click right    # ESC on NO cancels; the question comes back with YES
dump q3.json
LEFT
dump q4.json
click left     # answers with the highlighted word: NO, back to the menu
dump menu.json
ESC
RET
SCRIPT
"$prog" --headless --script script.txt --log log.txt >out.txt 2>err.txt
status=$?
[ "$status" -eq 0 ] || fail "exit status $status, expected 0 ($(cat err.txt))"
for f in q1 q2 q3 q4 menu; do [ -f $f.json ] || fail "$f.json was not written"; done
grep -q '"lines": 20' q1.json || fail "q1.json: not in 20-line mode"
grep -q '"functionKeyLine": false' q1.json || fail "q1.json: function-key line shown"
expect_question q1.json YES
expect_question q2.json NO
expect_question q3.json YES
expect_question q4.json NO
[ "$(cell menu.json codes "$(at 20 6)")" = 32 ] || fail "menu.json: the question row is not blank"
grep -q '"ended": false' menu.json || fail "menu.json: the program ended"
grep -qx 'end 0' log.txt || fail "log has no 'end 0'"
echo ok
