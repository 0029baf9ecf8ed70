# Shared by the window's tests under Xvfb (sourced): a display of their own, a window program
# started and found, its picture read back, its end waited for. A slow machine only makes them
# wait: every wait is long and none measures speed.
# Sourced with the program's path: source lib/xvfb.bash MRIVIEW. A build without a window skips the
# test; $work is a scratch folder, gone at exit with everything in $pids.

if [ ! -x "$(dirname "$1")/window_probe" ]; then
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

# Skips the test (status 0) when a tool it needs is missing: need_tools TOOL...
need_tools() {
  local tool
  for tool in "$@"; do
    if ! command -v "$tool" >/dev/null; then
      echo "skipped: $tool is not installed (scripts/deps.sh test installs it)"
      exit 0
    fi
  done
}

# Under LeakSanitizer: what the system's D-Bus and ALSA libraries keep (ALSA on a failed open)
# is not ours.
printf 'leak:libdbus-1.so\nleak:libasound.so\nleak:libX11.so\n' >"$work/lsan.supp"
export LSAN_OPTIONS="suppressions=$work/lsan.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}"

# A display of our own, on a number the server picks: start_xvfb WIDTHxHEIGHT
# -noreset: the server would otherwise start over when its last client leaves, and refuse the
# window that connects meanwhile.
start_xvfb() {
  Xvfb -displayfd 3 -screen 0 "${1}x24" -nolisten tcp -noreset 3>"$work/display" 2>"$work/xvfb.log" &
  pids+=($!)
  for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
  [ -s "$work/display" ] || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
  export DISPLAY=":$(cat "$work/display")"
  unset WAYLAND_DISPLAY
  # The display number comes before the server serves its clients.
  for _ in $(seq 100); do xdotool getdisplaygeometry >/dev/null 2>&1 && break; sleep 0.1; done
  xdotool getdisplaygeometry >/dev/null 2>&1 || fail "Xvfb does not answer"
}

# Steps of a session: the xdotool commands of each (";"-separated) and the script items that do
# the same: step XDOTOOL ITEMS
steps_x=()
steps_script=()
step() {
  steps_x+=("$1")
  steps_script+=("$2")
}

# Starts a window program in the background: window_start NAME COMMAND...; sets $window and $pid.
window_start() {
  local name=$1
  shift
  "$@" >"$work/$name.out" 2>&1 &
  pid=$!
  pids+=("$pid")
  window=""
  for _ in $(seq 300); do
    window=$(xdotool search --onlyvisible --pid "$pid" --name mriview 2>/dev/null | head -1)
    [ -n "$window" ] && break
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  [ -n "$window" ] || fail "$name: no window appeared: $(cat "$work/$name.out")"
  xdotool windowfocus --sync "$window" 2>/dev/null
  xdotool mousemove --window "$window" 320 200
  sleep 0.3
}

# Reads the window back until it shows the expected picture; blinking text and the cursor show
# in every other phase, and the program may still be working: window_shows EXPECTED GOT
# The picture is the window's top left, of the expected one's size: the English panel beside it
# is left out (window_panel.sh looks at it).
window_shows() {
  local expected=$1 got=$2 size
  size=$(identify -format '%wx%h' "$expected")
  for _ in $(seq 150); do
    import -window "$window" -crop "$size+0+0" +repage -depth 8 -define png:color-type=2 "$got" 2>/dev/null &&
      [ "$(compare -metric AE "$expected" "$got" null: 2>&1)" = "0" ] && return 0
    sleep 0.2
  done
  echo "differing pixels: $(compare -metric AE "$expected" "$got" null: 2>&1)" >&2
  return 1
}

# Hides the English panel (F11), for tests of the window's own size: panel_off
panel_off() {
  local title
  xdotool key --window "$window" F11
  for _ in $(seq 100); do
    title=$(xdotool getwindowname "$window")
    case "$title" in *"F11 shows the English panel"*) return 0 ;; esac
    sleep 0.1
  done
  fail "F11 did not hide the panel: $title"
}

# Waits for a window program's end and checks its status: window_end STATUS
window_end() {
  local want=$1 status
  # Two minutes: ending is quick, but a loaded machine may be slow to get round to it.
  for _ in $(seq 1200); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
  if kill -0 "$pid" 2>/dev/null; then
    kill -KILL "$pid"
    fail "the program did not end"
  fi
  wait "$pid"
  status=$?
  [ "$status" = "$want" ] || fail "exit status $status, wanted $want: $(cat "$work/"*.out)"
}
