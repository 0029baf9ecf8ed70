#!/usr/bin/env bash
# The real SDL window under Xvfb: input typed and clicked with xdotool must reach the program as
# the same script does headless. After each step the window, read back, must show the headless
# screenshot of that step pixel for pixel (scale 1), so a slow machine only makes the test wait.
# First a probe program (every text effect, a log of keys, modifiers, mouse, STOP and COPY, a
# timed beep), then the viewer on the sample data; then closing the window, Ctrl+C and SIGTERM.
# Usage: window_xvfb.sh MRIVIEW REPO
set -uo pipefail
bin_dir="$(cd "$(dirname "$1")" && pwd)"
mriview="$bin_dir/$(basename "$1")"
repo="$(cd "$2" && pwd)"
probe="$bin_dir/window_probe"
# shellcheck source=lib/xvfb.bash
source "$(dirname "$0")/lib/xvfb.bash" "$mriview"
need_tools Xvfb xdotool import compare identify setxkbmap
start_xvfb 1024x768
layout_at_start=$(setxkbmap -query | awk '$1 == "layout:" { print $2 }')


# Plays the steps headless, with a screenshot after each: headless_run NAME COMMAND...
headless_run() {
  local name=$1 i status=0
  shift
  : >"$work/$name.script"
  for i in "${!steps_x[@]}"; do
    printf '%s\nshot %s\n' "${steps_script[$i]}" "$work/$name-$i.png" >>"$work/$name.script"
  done
  printf '%s\n' "${final_items:-}" >>"$work/$name.script"
  (cd "$work" && "$@" --headless --script "$name.script" &>"$work/$name-headless.out") || status=$?
  [ "$status" = 0 ] || [ "$status" = 3 ] || fail "$name headless: status $status: $(cat "$work/$name-headless.out")"
}

# Waits until the event log holds a line matching the pattern: wait_log FILE PATTERN
wait_log() {
  for _ in $(seq 300); do
    grep -q "$2" "$1" 2>/dev/null && return 0
    sleep 0.1
  done
  fail "no line '$2' in $1"
}

# Plays the steps in the window, each checked against its headless screenshot. A command
# "waitlog PATTERN" waits for that line in the window's event log.
window_play() {
  local name=$1 i command
  for i in "${!steps_x[@]}"; do
    IFS=';' read -ra commands <<<"${steps_x[$i]}"
    for command in "${commands[@]}"; do
      case "$command" in
        waitlog\ *) wait_log "$work/$name.log" "${command#waitlog }" ;;
        layout\ *) setxkbmap "${command#layout }" || fail "setxkbmap ${command#layout }" ;;
        *)
          # shellcheck disable=SC2086
          xdotool $command
          ;;
      esac
    done
    window_shows "$work/$name-$i.png" "$work/$name-window-$i.png" ||
      fail "$name, step $i (${steps_x[$i]}): the window differs from the headless screenshot"
  done
}

# --- the probe -----------------------------------------------------------------------------------
step 'type --delay 40 az' '"az"'
step 'key --delay 40 Return Escape BackSpace Tab Up Down Left Right Insert Delete Home End Next Prior F1 F10' \
  'RET ESC BS TAB UP DOWN LEFT RIGHT INS DEL HOME HELP ROLLUP ROLLDOWN F1 F10'
step 'key --delay 40 shift+Tab ctrl+Return shift+a' 'SHIFT+TAB CTRL+RET hold SHIFT "A" release SHIFT'
# Keys are bound by their place: on a French layout the key labelled Q is where a US keyboard
# has A, and Ctrl with it is CTRL+A.
step "layout fr;key --delay 40 ctrl+q ctrl+a;layout $layout_at_start" 'CTRL+A CTRL+Q'
# xdotool types a character outside the keyboard map through a keycode it remaps for the moment;
# a loaded server can take the key after the map is back, so these go slowly.
step 'type --delay 250 亜ｱ' '"亜ｱ"'
step 'click 1' '' # captures the mouse and goes no further
step 'mousemove_relative -- 16 8' 'mouse 16 8'
step 'click 1' 'click left'
step 'mousemove_relative -- -40 30' 'mouse -40 30'
step 'click 3' 'click right'
step 'key F12' 'COPY'
step 'key Pause' 'STOP'
step 'key b' '"b"'
headless_run probe "$probe" --print-dir "$work/headless-prints"

# SDL's disk driver stands in for a sound device: the tone is in the file, sample by sample.
SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$work/tone.raw" \
  window_start probe "$probe" --scale 1 --print-dir "$work/prints" --log "$work/probe.log"
window_play probe
title=$(xdotool getwindowname "$window")
xdotool key q
window_end 0
grep -qx "beep 300" "$work/probe.log" || fail "no beep in the log"
grep -qx "page $work/prints/page-0001.png" "$work/probe.log" || fail "no printed page in the log"
[ -f "$work/prints/page-0001.png" ] || fail "the printed page was not written"
case "$title" in *"printed $work/prints/page-0001.png"*) ;; *) fail "the title does not name the page: $title" ;; esac
grep -qx "end 0" "$work/probe.log" || fail "no end in the log"
# 300 ms at 48000 samples a second, none of them silent within the tone.
tones=$(od -An -v -td2 -w2 "$work/tone.raw" | awk '$1 != 0 { n++; next } n { print n; n = 0 } END { if (n) print n }')
[ "$tones" = 14400 ] || fail "the 300 ms beep sounded as tones of $tones samples"

# --- the viewer on the sample data: a file choice, a colour table by mouse, the window dialog,
# COPY, the end question and YES ---------------------------------------------------------------
steps_x=()
steps_script=()
# SHIFT let go just before a key is not taken as held with it.
step 'key --delay 40 shift Down' 'hold SHIFT release SHIFT DOWN'
step 'key Up' 'UP'
step 'key Return' 'RET'
step 'key Down' 'DOWN'
step 'key Return' 'RET'
step 'click 1' ''
step 'mousemove_relative -- 0 20' 'mouse 0 20'
step 'click 1' 'click left'
step 'key Down' 'DOWN'
step 'key Return' 'RET'
step 'key Escape' 'ESC'
# The program empties the keyboard buffer once the hard copy is done: wait for its page.
step 'key F12;waitlog ^page ;sleep 0.3' 'COPY'
step 'key Down' 'DOWN'
step 'key Return' 'RET'
final_items='RET'
headless_run viewer "$mriview" --drive "A=$repo"

window_start viewer "$mriview" --scale 1 --drive "A=$repo" --print-dir "$work/viewer-prints" \
  --log "$work/viewer.log"
window_play viewer
xdotool key Return
window_end 0
grep -qx "end 0" "$work/viewer.log" || fail "the viewer did not end by itself"
grep -q "^page $work/viewer-prints/page-" "$work/viewer.log" || fail "COPY printed no page"

# --- output that cannot be written: the title and standard error say so, the run goes on and ends
# with 1 ------------------------------------------------------------------------------------------
window_start lost "$probe" --scale 1 --printer /dev/full --print-dir "$work/lost-prints"
xdotool key F12
for _ in $(seq 300); do
  title=$(xdotool getwindowname "$window")
  case "$title" in *"output lost: cannot write the printer file /dev/full"*) break ;; esac
  sleep 0.1
done
case "$title" in *"output lost: cannot write the printer file /dev/full"*) ;; *) fail "the title does not tell the lost output: $title" ;; esac
# The probe takes a second COPY only after another key.
xdotool key Pause F12
for _ in $(seq 300); do [ -f "$work/lost-prints/page-0002.png" ] && break; sleep 0.1; done
[ -f "$work/lost-prints/page-0002.png" ] || fail "the window did not go on printing after the lost output"
xdotool key q
window_end 1
grep -q "mriview: cannot write the printer file /dev/full: No space left on device" "$work/lost.out" ||
  fail "standard error does not tell the lost output: $(cat "$work/lost.out")"

# --- closing the window switches the machine off; Ctrl+C and SIGTERM end with 130 and 143 ---------
window_start closed "$probe" --scale 2 --log "$work/closed.log"
"$bin_dir/window_close" "$window" || fail "the window could not be asked to close"
window_end 0
grep -qx "end 0" "$work/closed.log" || fail "closing the window did not end the run"
# A script's background job ignores SIGINT; with job control on it takes it as the terminal's
# foreground program takes Ctrl+C.
set -m
window_start interrupted "$probe" --log "$work/interrupted.log"
set +m
kill -INT "$pid"
window_end 130
grep -qx "end 130" "$work/interrupted.log" || fail "Ctrl+C did not switch the machine off"
# Started with SIGINT ignored (nohup, a background job), the run keeps ignoring it; SIGINT comes
# first of the two when both wait.
window_start terminated "$probe" --log "$work/terminated.log"
kill -INT "$pid"
kill -TERM "$pid"
window_end 143
grep -qx "end 143" "$work/terminated.log" || fail "SIGTERM did not switch the machine off"
# Here the sound drivers are tried as they come; their complaints must not reach the terminal.
if grep -qi "ALSA\|XDG_RUNTIME_DIR" "$work/closed.out"; then fail "a driver's complaints reached the terminal"; fi

echo "window under Xvfb: ok"
