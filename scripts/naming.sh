#!/usr/bin/env bash
# Checks the house style's names (.clang-tidy: readability-identifier-naming only) over a build
# tree's compile database, one clang-tidy a core:
#   scripts/naming.sh [BUILD_DIR]
set -euo pipefail
cd "$(dirname "$0")/.."
dir=${1:-build}
root=$PWD
files="^$root/(src/|bench/|tests/|tools/)"
log="$dir/naming.log"
# Clang has no Shift-JIS execution character set; the names do not care.
if ! run-clang-tidy -p "$dir" -j "$(nproc)" -quiet -extra-arg=-fexec-charset=UTF-8 "$files" >"$log" 2>&1; then
  sed 's/\x1b\[[0-9;]*m//g' "$log" | grep -E -A2 'error:' | grep -v 'warnings generated' >&2 || cat "$log" >&2
  echo "mriview: names that differ from the house style (docs/ARCHITECTURE.md)" >&2
  exit 1
fi
