#!/usr/bin/env bash
# The window's cost while the program waits for input: starts it under Xvfb, lets it settle, and
# reads its processor time from /proc/PID/stat over 10 s of waiting. Target: at most 1 % of one
# core. Usage: bench/idle-cpu.sh [BUILD_DIR]   (default build)
# Measured: the viewer in its main menu on the bundled sample data, and the window test's probe
# program, whose blinking text wakes the window at every blink phase.
set -euo pipefail
repo="$(cd "$(dirname "$0")/.." && pwd)"
build="$(cd "${1:-$repo/build}" && pwd)"
settle_s=2
measure_s=10
for tool in Xvfb xdotool; do
  command -v "$tool" >/dev/null || { echo "idle-cpu: $tool is missing (scripts/deps.sh installs it)" >&2; exit 1; }
done

work=$(mktemp -d)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

# -noreset: the server would otherwise start over when its last client (the probe below) leaves,
# and refuse the window that connects meanwhile.
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset 3>"$work/display" 2>/dev/null &
pids+=($!)
for _ in $(seq 50); do [ -s "$work/display" ] && break; sleep 0.1; done
export DISPLAY=":$(cat "$work/display")"
unset WAYLAND_DISPLAY
# The display number comes before the server serves its clients.
for _ in $(seq 100); do xdotool getdisplaygeometry >/dev/null 2>&1 && break; sleep 0.1; done
xdotool getdisplaygeometry >/dev/null 2>&1 || { echo "idle-cpu: Xvfb does not answer" >&2; exit 1; }

# cpu_ticks PID: user + system time in clock ticks (fields 14 and 15; the name may hold blanks).
cpu_ticks() {
  local stat
  stat=$(<"/proc/$1/stat")
  stat=${stat##*) }
  awk '{print $12 + $13}' <<<"$stat"
}

measure() {
  local name=$1
  shift
  (cd "$work" && exec "$@") >"$work/out" 2>&1 &
  local pid=$!
  pids+=("$pid")
  sleep "$settle_s"
  kill -0 "$pid" 2>/dev/null || return 1
  local before after
  before=$(cpu_ticks "$pid")
  sleep "$measure_s"
  after=$(cpu_ticks "$pid")
  kill "$pid"
  local hz
  hz=$(getconf CLK_TCK)
  awk -v t=$((after - before)) -v hz="$hz" -v s="$measure_s" -v name="$name" 'BEGIN {
    pct = 100 * t / hz / s
    printf "idle-cpu %s: %.2f %% of one core over %d s (%d ticks); target 1 %%: ratio %.2f\n", name, pct, s, t, pct / 1.0
  }'
}

measure viewer "$build/src/frontend/mriview" --scale 2 --drive "A=$repo" ||
  echo "idle-cpu viewer: it did not keep running: $(cat "$work/out")"
if [ -x "$build/src/frontend/window_probe" ]; then
  measure "blinking probe" "$build/src/frontend/window_probe" --scale 2
fi
