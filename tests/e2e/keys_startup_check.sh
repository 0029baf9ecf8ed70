#!/usr/bin/env bash
# The start-up check: without the 16-colour function (absent, or switched off) the program
# writes its two yellow console lines and ends with status 4 before anything else appears.
set -u
prog=$(realpath "$1")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1
mkdir MRIDATA
echo 'RET' >script.txt
fail() {
  echo "FAIL: $*" >&2
  exit 1
}

first='このプログラムは拡張グラフィック機能を使用します.'
check() {
  local option=$1 second=$2
  "$prog" --headless --script script.txt --graphics "$option" --log log.txt >out.txt 2>err.txt
  local status=$?
  [ "$status" -eq 4 ] || fail "--graphics $option: exit status $status, expected 4"
  printf '\r\n%s\r\n%s\r\n' "$first" "$second" >expected.txt
  cmp -s err.txt expected.txt || {
    od -c err.txt | head -20 >&2
    fail "--graphics $option: console output differs"
  }
  [ ! -s out.txt ] || fail "--graphics $option: unexpected standard output"
  grep -qx 'end 4' log.txt || fail "--graphics $option: log has no 'end 4'"
  ! grep -q '^beep' log.txt || fail "--graphics $option: a beep sounded"
}

check absent 'この機種・動作状況では使用できません.'
check off 'ディップSW1-8をONにして，システムを再起動して下さい.'
echo ok
