#!/usr/bin/env bash
# The window at any screen size, under Xvfb: a --scale too large for the screen opens at the
# largest factor that fits and says so; --aspect 4:3 shows the 400 lines 480 tall while shots stay
# 640 x 400; Alt+Enter covers the screen and comes back, with the picture centred and every key
# reaching the program, both on a bare X server and under a window manager (openbox). The English
# panel is hidden first: these are the picture's sizes (window_panel.sh has the panel's).
# Usage: window_sizes.sh MRIVIEW REPO
set -uo pipefail
mriview=$(realpath "$1")
repo=$(realpath "$2")
# shellcheck source=lib/xvfb.bash
source "$(dirname "$0")/lib/xvfb.bash" "$mriview"
need_tools Xvfb xdotool import compare convert identify
start_xvfb 1024x768

# The screens the window must show, from a headless run.
cat >"$work/sizes.script" <<SCRIPT
shot $work/menu.png
RET
shot $work/list.png
DOWN
shot $work/list-down.png
DOWN
shot $work/list-down2.png
SCRIPT
(cd "$work" && "$mriview" --headless --script sizes.script --drive "A=$repo" &>headless.out)
[ -f "$work/list-down2.png" ] || fail "the headless run made no screenshots: $(cat "$work/headless.out")"
run=("$mriview" --drive "A=$repo" --print-dir "$work/prints")

geometry() {
  xdotool getwindowgeometry "$window" | sed -n 's/.*Geometry: //p'
}
# The window's size becomes SIZE: wait_geometry SIZE WHAT
wait_geometry() {
  for _ in $(seq 100); do [ "$(geometry)" = "$1" ] && return 0; sleep 0.1; done
  fail "$2: the window is $(geometry), not $1"
}
# A screenshot in the middle of a black SIZE picture: centred SHOT SIZE OUT
centred() {
  convert "$1" -background black -gravity center -extent "$2" -depth 8 -define png:color-type=2 "$3"
}

# --- a scale larger than the screen ---------------------------------------------------------------
window_start big "${run[@]}" --scale 4
panel_off
wait_geometry 640x400 "--scale 4 on 1024 x 768"
grep -q "^mriview: --scale 4 does not fit the screen's usable 1024 x 768; the window opens at scale 1$" \
  "$work/big.out" || fail "no line tells the smaller scale: $(cat "$work/big.out")"
position=$(xdotool getwindowgeometry "$window" | sed -n 's/.*Position: \([0-9]*\),\([0-9]*\).*/\1 \2/p')
read -r x y <<<"$position"
[ "$x" -ge 0 ] && [ "$y" -ge 0 ] && [ $((x + 640)) -le 1024 ] && [ $((y + 400)) -le 768 ] ||
  fail "the window is off the screen at $x,$y"
window_shows "$work/menu.png" "$work/big-menu.png" || fail "the fitted window does not show the menu"
kill "$pid"
window_end 143

# --- the 4:3 picture ------------------------------------------------------------------------------
window_start aspect "${run[@]}" --scale 1 --aspect 4:3
panel_off
wait_geometry 640x480 "--aspect 4:3"
# Each of the 400 lines shown once or twice, as nearest-neighbour sampling does.
convert "$work/menu.png" -sample '640x480!' "$work/menu-4x3.png"
window_shows "$work/menu-4x3.png" "$work/aspect-menu.png" || fail "the 4:3 window does not show the menu stretched"
kill "$pid"
window_end 143
grep -q "does not fit" "$work/aspect.out" && fail "a fitting 4:3 window said it does not fit"
# Twice that does not fit 768 lines (2 x 480 = 960).
window_start aspect-big "${run[@]}" --aspect 4:3
panel_off
wait_geometry 640x480 "--aspect 4:3 at scale 2 on 1024 x 768"
grep -q "the window opens at scale 1" "$work/aspect-big.out" || fail "no line tells the 4:3 window's scale"
kill "$pid"
window_end 143

# --- Alt+Enter, there and back: fullscreen_round NAME -------------------------------------------
fullscreen_round() {
  local name=$1
  window_start "$name" "${run[@]}" --scale 1
  panel_off
  window_shows "$work/menu.png" "$work/$name-menu.png" || fail "$name: no menu"
  xdotool key --window "$window" alt+Return
  wait_geometry 1024x768 "$name: Alt+Enter"
  centred "$work/menu.png" 1024x768 "$work/menu-full.png"
  window_shows "$work/menu-full.png" "$work/$name-full.png" || fail "$name: the full screen is not the menu in its middle"
  xdotool key Return
  centred "$work/list.png" 1024x768 "$work/list-full.png"
  window_shows "$work/list-full.png" "$work/$name-list.png" || fail "$name: RET did not reach the program in full screen"
  xdotool key Down
  centred "$work/list-down.png" 1024x768 "$work/list-down-full.png"
  window_shows "$work/list-down-full.png" "$work/$name-down.png" || fail "$name: DOWN did not reach the program"
  xdotool key alt+Return
  wait_geometry 640x400 "$name: Alt+Enter back"
  window_shows "$work/list-down.png" "$work/$name-back.png" || fail "$name: the window back is not the picture"
  xdotool key Down
  window_shows "$work/list-down2.png" "$work/$name-down2.png" || fail "$name: a key after coming back was lost"
  kill "$pid"
  window_end 143
}
fullscreen_round bare
if command -v openbox >/dev/null; then
  openbox --sm-disable >"$work/openbox.log" 2>&1 &
  pids+=($!)
  for _ in $(seq 100); do xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" && break; sleep 0.1; done
  fullscreen_round managed
else
  echo "no window manager (openbox) here: only the bare X server was tried"
fi
echo "window sizes under Xvfb: ok"
