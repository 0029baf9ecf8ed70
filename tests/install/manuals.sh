#!/usr/bin/env bash
# Each program's manual page and bash completion: there, formatted without a warning, of the
# project's version (the program's), and naming every option that the program's --help names.
# Usage: manuals.sh DIST_DIR PROGRAM...
set -uo pipefail
dist=$1
shift
fail() {
  echo "FAIL: $*" >&2
  exit 1
}

for program in "$@"; do
  name=$(basename "$program")
  page="$dist/man/$name.1"
  [ -f "$page" ] || fail "$name has no manual page ($page)"
  [ -f "$dist/bash-completion/$name" ] || fail "$name has no bash completion"
  bash -n "$dist/bash-completion/$name" || fail "$name's completion is not valid bash"
  if command -v man >/dev/null; then
    warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$page" 2>&1 >/dev/null)
    [ -z "$warnings" ] || fail "$page: $warnings"
  fi
  # A file name set in italics ends where it is written: no blank slips into it.
  if grep -q '^\.I .*\\- ' "$page"; then
    fail "$page: a blank in a file name: $(grep -n '^\.I .*\\- ' "$page")"
  fi
  version=$("$program" --version | grep -o '[0-9][0-9.]*' | head -1)
  grep -q "^\.TH .*\"mriview $version\"" "$page" || fail "$page is not of version $version"
  # Options as written in roff: \- for each hyphen.
  text=$(sed 's/\\-/-/g' "$page")
  for option in $("$program" --help | grep -oE '^ +(-[a-z], )?--[a-z][a-z0-9-]*' | grep -oE -- '--[a-z0-9-]+'); do
    grep -qF -- "$option" <<<"$text" || fail "$page does not name $option"
  done
done
# What catches a newcomer out is in the viewer's manual: a typed path goes on after the one in
# the field, and COPY makes every pixel that is not black a dot.
viewer_text=$(tr '\n' ' ' <"$dist/man/mriview.1")
for said in "HOME clears the field first" "solid black area" "/usr/share/mriview/demo.script" "F11 hides"; do
  grep -qF -- "$said" <<<"$viewer_text" || fail "mriview.1 does not say '$said'"
done
echo "manual pages: ok"
