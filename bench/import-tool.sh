# Sourced by the importer's benchmarks: their packages ($@) installed, TOOL the mriview-import to
# measure (built in BUILD_DIR, $1 of the benchmark, unless TOOL names another) and a scratch
# folder $work, removed at the end.
repo="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${BENCH_BUILD:-$repo/build}"
"$repo/scripts/deps.sh" "$@"
if [ -z "${TOOL:-}" ]; then
  TARGETS=mriview-import "$repo/scripts/build.sh" "$build" >/dev/null
  TOOL="$(cd "$build" && pwd)/tools/import/mriview-import"
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
