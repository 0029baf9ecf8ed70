#!/usr/bin/env bash
# Builds the libFuzzer harnesses with clang and runs them side by side for a bounded time:
#   scripts/fuzz.sh [SECONDS_EACH]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-20}
dir=build-fuzz
if [ ! -f "$dir/build.ninja" ]; then
  CXX=clang++ cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMRIVIEW_FUZZ=ON \
    -DMRIVIEW_BENCH=OFF -DMRIVIEW_WINDOW=OFF >/dev/null
fi
targets=$(sed -n 's/^add_executable(\(fuzz_[a-z_]*\).*/\1/p' fuzz/CMakeLists.txt)
cmake --build "$dir" --target $targets sanitizer_vptr_probe
# The harnesses' sanitizer must catch a downcast to the wrong class.
if "$dir/fuzz/sanitizer_vptr_probe" >/dev/null 2>"$dir/vptr-probe.log" ||
  ! grep -q "downcast of address" "$dir/vptr-probe.log"; then
  echo "mriview: the fuzzers' sanitizer let a downcast to the wrong class through" >&2
  exit 1
fi
# Leaks inside the libraries that are not ours to free (scripts/lsan.supp).
export LSAN_OPTIONS="suppressions=$PWD/scripts/lsan.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
# All at once, each on a core of its own; their findings (crash-*, leak-*) go to the build folder.
# Scratch files too, where a harness stopped by a finding cannot remove its own.
mkdir -p "$dir/artifacts" "$dir/tmp"
export TMPDIR=$PWD/$dir/tmp
pids=()
for t in $targets; do
  corpus="$dir/corpus/$t"
  mkdir -p "$corpus"
  echo "== fuzzing $t for ${seconds}s" >&2
  # A committed seed corpus (fuzz/corpus/NAME), when there is one, is read beside the working one.
  seeds=()
  [ -d "fuzz/corpus/$t" ] && seeds=("fuzz/corpus/$t")
  # -print_funcs=0: naming each newly covered function demangles it through the C++ library, whose
  # buffers the sanitizer's symbolizer keeps where the leak check cannot see them.
  "$dir/fuzz/$t" -max_total_time="$seconds" -timeout=10 -print_final_stats=0 -print_funcs=0 \
    -artifact_prefix="$dir/artifacts/$t-" "$corpus" "${seeds[@]}" 2>"$dir/$t.log" &
  pids+=($!)
done
failed=0
set -- $targets
for pid in "${pids[@]}"; do
  wait "$pid" || { echo "== $1 failed" >&2; tail -40 "$dir/$1.log" >&2; failed=1; }
  shift
done
exit "$failed"
