#!/usr/bin/env bash
# The real SDL window under Xvfb: input typed and clicked with xdotool must reach the program as
# the same script does headless, and the window, read back, must show the headless screenshot
# pixel for pixel (scale 1). Then COPY's page, the beep's duration, the end and closing the
# window. Usage: window_xvfb.sh MRIVIEW REPO
set -uo pipefail
mriview=$1
repo=$2
probe="$(cd "$(dirname "$mriview")" && pwd)/window_probe"

for tool in Xvfb xdotool import compare; do
  if ! command -v "$tool" >/dev/null; then
    echo "skipped: $tool is not installed (scripts/deps.sh installs it)"
    exit 0
  fi
done
if [ ! -x "$probe" ]; then
  echo "skipped: this build has no window"
  exit 0
fi

work=$(mktemp -d)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null; done
  wait 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# A display of our own, on a number the server picks.
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
pids+=($!)
for _ in $(seq 50); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
export DISPLAY=":$(cat "$work/display")"
unset WAYLAND_DISPLAY

# Starts a window program in the background: window_start NAME COMMAND...; sets $window and $pid.
window_start() {
  local name=$1
  shift
  "$@" >"$work/$name.out" 2>&1 &
  pid=$!
  pids+=("$pid")
  window=""
  for _ in $(seq 100); do
    window=$(xdotool search --pid "$pid" --name mriview 2>/dev/null | head -1)
    [ -n "$window" ] && break
    sleep 0.1
  done
  [ -n "$window" ] || fail "$name: no window appeared: $(cat "$work/$name.out")"
  xdotool windowfocus --sync "$window" 2>/dev/null
  xdotool mousemove --window "$window" 320 200
  sleep 0.3
}

# Reads the window back until it shows the expected picture (the program may still be working).
window_shows() {
  local expected=$1 got=$2
  for _ in $(seq 50); do
    import -window "$window" -depth 8 -define png:color-type=2 "$got" 2>/dev/null &&
      [ "$(compare -metric AE "$expected" "$got" null: 2>&1)" = "0" ] && return 0
    sleep 0.2
  done
  echo "differing pixels: $(compare -metric AE "$expected" "$got" null: 2>&1)" >&2
  return 1
}

# Ends a window program and checks its status: window_end STATUS
window_end() {
  local want=$1 status
  for _ in $(seq 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
  wait "$pid"
  status=$?
  [ "$status" = "$want" ] || fail "exit status $status, wanted $want: $(cat "$work/"*.out)"
}

# --- the probe: keys, text, modifiers, mouse, COPY, a beep ---------------------------------------
cat >"$work/probe.script" <<'SCRIPT'
"az"
RET ESC BS TAB UP DOWN LEFT RIGHT INS DEL HOME HELP ROLLUP ROLLDOWN F1 F10
SHIFT+TAB CTRL+RET
hold SHIFT "A" release SHIFT
"亜ｱ"
mouse 16 8
click left
mouse -40 30
click right
COPY
STOP
"b"
shot SHOT
SCRIPT
sed -i "s|SHOT|$work/headless.png|" "$work/probe.script"
(cd "$work" && "$probe" --headless --script probe.script --print-dir "$work/headless-prints" &>"$work/headless.out") ||
  [ $? = 3 ] || fail "the headless probe failed"
[ -f "$work/headless.png" ] || fail "no headless screenshot"

window_start probe "$probe" --scale 1 --print-dir "$work/prints" --log "$work/probe.log"
xdotool type --delay 40 "az"
xdotool key --delay 40 Return Escape BackSpace Tab Up Down Left Right Insert Delete Home End \
  Next Prior F1 F10 shift+Tab ctrl+Return shift+a
xdotool type --delay 40 "亜ｱ"
sleep 0.3
xdotool click 1 # captures the mouse, goes no further
sleep 0.3
xdotool mousemove_relative -- 16 8
sleep 0.3
xdotool click 1
sleep 0.3
xdotool mousemove_relative -- -40 30
sleep 0.3
xdotool click 3
sleep 0.3
xdotool key F12
sleep 0.3
xdotool key Pause
sleep 0.3
start=$(date +%s%N)
xdotool key b
window_shows "$work/headless.png" "$work/window.png" || fail "the window differs from the headless screenshot"
title=$(xdotool getwindowname "$window")
xdotool key q
window_end 0
took_ms=$((($(date +%s%N) - start) / 1000000))

grep -qx "beep 300" "$work/probe.log" || fail "no beep in the log"
grep -qx "page $work/prints/page-0001.png" "$work/probe.log" || fail "no printed page in the log"
[ -f "$work/prints/page-0001.png" ] || fail "the printed page was not written"
case "$title" in *"printed $work/prints/page-0001.png"*) ;; *) fail "the title does not name the page: $title" ;; esac
grep -qx "end 0" "$work/probe.log" || fail "no end in the log"
[ "$took_ms" -ge 300 ] || fail "the 300 ms beep took $took_ms ms of wall time"
if grep -q "ALSA" "$work/probe.out"; then fail "ALSA's complaints reached the terminal"; fi

# --- closing the window switches the machine off -------------------------------------------------
window_start closed "$probe" --scale 2 --log "$work/closed.log"
kill -TERM "$pid"
window_end 0
grep -qx "end 0" "$work/closed.log" || fail "closing the window did not end the run"

echo "window under Xvfb: ok"
