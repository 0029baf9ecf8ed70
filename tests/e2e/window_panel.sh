#!/usr/bin/env bash
# The English panel beside the window's screen, under Xvfb: the PC-98 screen beside it is the
# headless screenshot pixel for pixel; the panel and the title follow the program from the main
# menu through the file selector and the window dialog to the end question; F11 hides the panel
# and brings it back; a `shot` of the window's script and its --record hold the PC-98 screen and
# the person's keys only.
# Usage: window_panel.sh MRIVIEW REPO
set -uo pipefail
mriview=$(realpath "$1")
repo=$(realpath "$2")
# shellcheck source=lib/xvfb.bash
source "$(dirname "$0")/lib/xvfb.bash" "$mriview"
need_tools Xvfb xdotool import compare identify convert
start_xvfb 1280x1024

cat >"$work/headless.script" <<SCRIPT
shot $work/menu.png
RET
shot $work/files.png
DOWN RET
shot $work/slice.png
DOWN DOWN RET
shot $work/dialog.png
ESC
ESC
shot $work/end.png
SCRIPT
(cd "$work" && "$mriview" --headless --script headless.script --drive "A=$repo" &>headless.out)
[ -f "$work/end.png" ] || fail "the headless run made no screenshots: $(cat "$work/headless.out")"

printf 'shot %s\n' "$work/window-shot.png" >"$work/first.script"
window_start panel "$mriview" --scale 1 --drive "A=$repo" --script "$work/first.script" \
  --record "$work/recorded.script"

geometry() {
  xdotool getwindowgeometry "$window" | sed -n 's/.*Geometry: //p'
}
wait_title() {
  local title
  for _ in $(seq 150); do
    title=$(xdotool getwindowname "$window")
    case "$title" in *"$1"*) return 0 ;; esac
    sleep 0.1
  done
  fail "the title is '$title', not with '$1'"
}
# The panel's part of the window, beside the 640 x 400 screen: panel_shot OUT
panel_shot() {
  local width=${size%x*}
  import -window "$window" -crop "$((width - 640))x400+640+0" +repage -depth 8 "$1"
}

# Step by step: the keys, the headless screenshot, the screen the title names.
steps=("" "Return" "Down Return" "Down Down Return" "Escape Escape")
shots=(menu files slice dialog end)
names=("main menu" "file selector" "main menu" "window dialog" "end question")
previous=""
for i in "${!steps[@]}"; do
  # shellcheck disable=SC2086
  [ -n "${steps[$i]}" ] && xdotool key --delay 100 ${steps[$i]}
  window_shows "$work/${shots[$i]}.png" "$work/window-$i.png" ||
    fail "step $i (${steps[$i]}): the screen beside the panel differs from the headless screenshot"
  wait_title "mriview — ${names[$i]} - F11 hides the English panel"
  size=$(geometry)
  [ "${size%x*}" -gt 640 ] && [ "${size#*x}" = 400 ] || fail "step $i: the window is $size, no panel beside 640 x 400"
  # The panel is drawn (more than its background) and says something else on each screen.
  sleep 0.3
  panel_shot "$work/panel-$i.png"
  colours=$(identify -format '%k' "$work/panel-$i.png")
  [ "$colours" -gt 2 ] || fail "step $i: the panel holds no text ($colours colours)"
  if [ -n "$previous" ] && [ "$(compare -metric AE "$previous" "$work/panel-$i.png" null: 2>&1)" = 0 ]; then
    fail "step $i (${names[$i]}): the panel did not change with the screen"
  fi
  previous="$work/panel-$i.png"
done

# F11 hides the panel: the window is the screen alone; F11 again brings it back.
xdotool key F11
wait_title "mriview — end question - F11 shows the English panel"
for _ in $(seq 100); do [ "$(geometry)" = 640x400 ] && break; sleep 0.1; done
[ "$(geometry)" = 640x400 ] || fail "without the panel the window is $(geometry), not 640x400"
import -window "$window" -depth 8 -define png:color-type=2 "$work/hidden.png"
[ "$(compare -metric AE "$work/end.png" "$work/hidden.png" null: 2>&1)" = 0 ] ||
  fail "without the panel the window is not the headless screen"
xdotool key F11
wait_title "mriview — end question - F11 hides the English panel"
for _ in $(seq 100); do [ "$(geometry)" = "$size" ] && break; sleep 0.1; done
[ "$(geometry)" = "$size" ] || fail "the panel back: the window is $(geometry), not $size"

xdotool key Return
window_end 0

# The window's own shot is the PC-98 screen; the recording has the person's keys and no F11,
# and replays headless to the same end.
[ "$(identify -format '%wx%h' "$work/window-shot.png")" = 640x400 ] || fail "the window's shot is not 640 x 400"
[ "$(compare -metric AE "$work/menu.png" "$work/window-shot.png" null: 2>&1)" = 0 ] ||
  fail "the window's shot differs from the headless one"
grep -q "F11" "$work/recorded.script" && fail "the recording holds the panel's key: $(cat "$work/recorded.script")"
(cd "$work" && "$mriview" --headless --script recorded.script --drive "A=$repo" &>replay.out)
status=$?
[ "$status" = 0 ] || fail "the recording replayed with status $status: $(cat "$work/replay.out")"
echo "the window's English panel: ok"
