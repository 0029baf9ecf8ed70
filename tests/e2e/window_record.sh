#!/usr/bin/env bash
# --record under Xvfb: a window session driven with xdotool (keys, typed text, the mouse, COPY,
# pauses) is written as a script, and that script replayed headless shows, at every step, the
# very screen the window showed there. Each step is first awaited in the window against the
# headless screenshot of a hand-written script of the same input, so the window has taken it
# before the recording's length there is noted.
# Usage: window_record.sh MRIVIEW REPO
set -uo pipefail
mriview=$(realpath "$1")
repo=$(realpath "$2")
# shellcheck source=lib/xvfb.bash
source "$(dirname "$0")/lib/xvfb.bash" "$mriview"
need_tools Xvfb xdotool import compare identify
start_xvfb 1024x768

step 'key Return' 'RET'
step 'key shift+Down' 'SHIFT+DOWN'
step 'sleep 0.4;key shift+Up' 'SHIFT+UP'
step 'key Down' 'DOWN'
step 'key Return' 'RET'
step 'click 1' ''
step 'mousemove_relative -- 0 20' 'mouse 0 20'
step 'sleep 0.3;click 1' 'click left'
step 'key Down' 'DOWN'
step 'key Return' 'RET'
step 'key Home' 'HOME'
# One character a step: two typed before the program looks would be one read and one thrown away
# (and recorded so), which the hand-written script could not foresee.
for digit in 2 0 4 8; do step "type $digit" "\"$digit\""; done
step 'key Return' 'RET'
step 'key Escape' 'ESC'
step 'key F12;sleep 1' 'COPY'
step 'key Down' 'DOWN'
step 'key Return' 'RET'

: >"$work/expected.script"
for i in "${!steps_x[@]}"; do
  printf '%s\nshot %s\n' "${steps_script[$i]}" "$work/expected-$i.png" >>"$work/expected.script"
done
(cd "$work" && "$mriview" --headless --script expected.script --drive "A=$repo" &>expected.out)
[ -f "$work/expected-$((${#steps_x[@]} - 1)).png" ] || fail "the hand-written script made no screenshots: $(cat "$work/expected.out")"

window_start recorded "$mriview" --scale 1 --drive "A=$repo" --print-dir "$work/prints" --record "$work/session.script"
lengths=()
for i in "${!steps_x[@]}"; do
  IFS=';' read -ra commands <<<"${steps_x[$i]}"
  for command in "${commands[@]}"; do
    case "$command" in
      sleep\ *) sleep "${command#sleep }" ;;
      # shellcheck disable=SC2086
      *) xdotool $command ;;
    esac
  done
  window_shows "$work/expected-$i.png" "$work/window-$i.png" ||
    fail "step $i (${steps_x[$i]}): the window is not at the screen the step leads to"
  lengths+=("$(wc -l <"$work/session.script")")
done
xdotool key Return # YES
window_end 0

# The recording with a screenshot at each step's length.
: >"$work/replay.script"
line=0
for i in "${!lengths[@]}"; do
  while [ "$line" -lt "${lengths[$i]}" ]; do
    line=$((line + 1))
    sed -n "${line}p" "$work/session.script" >>"$work/replay.script"
  done
  printf 'shot %s\n' "$work/replayed-$i.png" >>"$work/replay.script"
done
sed -n "$((line + 1)),\$p" "$work/session.script" >>"$work/replay.script"
status=0
(cd "$work" && "$mriview" --headless --script replay.script --drive "A=$repo" &>replay.out) || status=$?
[ "$status" = 0 ] || fail "the replay ended with $status, not 0 as the session did: $(cat "$work/replay.out")"
for i in "${!lengths[@]}"; do
  differing=$(compare -metric AE "$work/window-$i.png" "$work/replayed-$i.png" null: 2>&1)
  [ "$differing" = 0 ] || fail "step $i (${steps_x[$i]}): the replay differs from the window in $differing pixels
$(cat "$work/session.script")"
done
grep -q '^wait [0-9]' "$work/session.script" || fail "no pause was recorded: $(cat "$work/session.script")"
echo "recorded window session replayed headless: ok"
