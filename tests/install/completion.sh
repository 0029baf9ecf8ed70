#!/usr/bin/env bash
# The bash completion of each program, as bash-completion runs it: options, and the values and
# files that an option takes.
# Usage: completion.sh DIST_DIR PROGRAM...
set -uo pipefail
dist=$1
shift
completions=/usr/share/bash-completion/bash_completion
if [ ! -f "$completions" ]; then
  echo "skipped: bash-completion is not installed (scripts/deps.sh test installs it)"
  exit 0
fi
# shellcheck disable=SC1090
source "$completions"
for program in "$@"; do
  PATH="$(cd "$(dirname "$program")" && pwd):$PATH"
  # shellcheck disable=SC1090
  source "$dist/bash-completion/$(basename "$program")"
done
failed=0
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/scans" "$work/sub"
: >"$work/script.txt"
cd "$work" || exit 1

# The words completed: complete WORD... (the last one is being typed); sets COMPREPLY.
complete_words() {
  COMP_WORDS=("$@")
  COMP_CWORD=$(($# - 1))
  COMP_LINE="$*"
  COMP_POINT=${#COMP_LINE}
  COMPREPLY=()
  local function
  function=$(complete -p "$1" | sed 's/.*-F \([^ ]*\).*/\1/')
  "$function" "$1" "${COMP_WORDS[-1]}" "${COMP_WORDS[-2]:-}" 2>/dev/null
}

# expect "WANTED REPLY" WORD...: the sorted replies, joined by blanks.
expect() {
  local wanted=$1 got
  shift
  complete_words "$@"
  got=$(printf '%s\n' "${COMPREPLY[@]}" | sort | xargs)
  if [ "$got" != "$wanted" ]; then
    echo "FAIL: '$*' completes to '$got', wanted '$wanted'" >&2
    failed=1
  fi
}

expect "--graphics" mriview --gr
expect "absent off on" mriview --graphics ""
expect "off on" mriview --graphics=o
expect "A=" mriview --drive a
expect "scans sub" mriview --drive A=
expect "scans sub" mriview --print-dir ""
expect "- scans script.txt sub" mriview --script ""
expect "1 10 11 12 13 14 15 16" mriview --scale 1
expect "--headless --help" mriview --he
expect "coronal" mriview-import --plane c
expect "coronal" mriview-import --plane=c
expect "axial coronal sagittal" mriview-import -p ""
expect "" mriview-import --slice ""
expect "--full-range" mriview-import --fu
# Once, though a wrapped line of the help begins with it.
expect "--series" mriview-import --ser
if type _mriview_export &>/dev/null; then
  expect "nii nii.gz" mriview-export --format n
  expect "nii nii.gz" mriview-export --format=n
  expect "--stack" mriview-export --st
fi
[ "$failed" = 0 ] || exit 1
echo "completion: ok"
