#!/usr/bin/env bash
# Configures (once) and builds one build tree:
#   scripts/build.sh DIR [cmake options...]          everything
#   TARGETS="mriview" scripts/build.sh DIR [...]      only those targets
# Options given to a tree that exists already are set in it (./test turns the tests on in the
# tree that ./run made).
set -euo pipefail
cd "$(dirname "$0")/.."
dir=$1; shift
if [ ! -f "$dir/build.ninja" ] || [ $# -gt 0 ]; then
  cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
fi
if [ -n "${TARGETS:-}" ]; then
  # shellcheck disable=SC2086
  cmake --build "$dir" --target $TARGETS
else
  cmake --build "$dir"
fi
