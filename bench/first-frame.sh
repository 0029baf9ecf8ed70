#!/usr/bin/env bash
# Start to first frame in the window against a minimal SDL2 program (a window, a software
# renderer, one present), started alternately under the same Xvfb: each run ends at its first
# SDL_RenderPresent, timed by a small preload library. Both draw through the software renderer
# into the window surface, as the viewer does. Prints the median and the slowest of each
# and their ratios. Goal: the viewer within 1.3x of the minimal program in every start.
#   Usage: bench/first-frame.sh [BUILD_DIR] [RUNS]   (default build, 20)
set -euo pipefail
repo="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$repo/build}"
runs="${2:-20}"
"$repo/scripts/deps.sh" xvfb libsdl2-dev
TARGETS=mriview "$repo/scripts/build.sh" "$build" >/dev/null
viewer="$(cd "$build" && pwd)/src/frontend/mriview"
work=$(mktemp -d)
trap 'kill "$xvfb" 2>/dev/null || true; rm -rf "$work"' EXIT

cat >"$work/present.c" <<'C'
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>
#include <time.h>
#include <unistd.h>
/* The first present ends the run, its time since FIRST_FRAME_FROM_NS written to FIRST_FRAME_OUT. */
void SDL_RenderPresent(void* renderer) {
  void (*real)(void*) = (void (*)(void*))dlsym(RTLD_NEXT, "SDL_RenderPresent");
  real(renderer);
  struct timespec now;
  clock_gettime(CLOCK_REALTIME, &now);
  const long long ns = now.tv_sec * 1000000000LL + now.tv_nsec - atoll(getenv("FIRST_FRAME_FROM_NS"));
  FILE* out = fopen(getenv("FIRST_FRAME_OUT"), "a");
  if (out) fprintf(out, "%.2f\n", ns / 1e6), fclose(out);
  _exit(0);
}
C
cat >"$work/minimal.c" <<'C'
#include <SDL.h>
int main(void) {
  if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
  SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  SDL_Window* w = SDL_CreateWindow("minimal", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 1280, 800, 0);
  SDL_Renderer* r = SDL_CreateRenderer(w, -1, 0);
  SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
  SDL_RenderClear(r);
  SDL_RenderPresent(r);
  return 0;
}
C
cc -shared -fPIC -O2 -o "$work/present.so" "$work/present.c" -ldl
# shellcheck disable=SC2046
cc -O2 -o "$work/minimal" "$work/minimal.c" $(sdl2-config --cflags --libs)

display=:$((200 + RANDOM % 300))
Xvfb "$display" -screen 0 1920x1080x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
sleep 1
timed() {
  FIRST_FRAME_FROM_NS=$(date +%s%N) FIRST_FRAME_OUT="$1" DISPLAY=$display LD_PRELOAD="$work/present.so" \
    "${@:2}" >/dev/null 2>&1 || true
}
mkdir -p "$work/run/MRIDATA"
for _ in $(seq "$runs"); do
  timed "$work/minimal.times" "$work/minimal"
  (cd "$work/run" && timed "$work/viewer.times" "$viewer")
done
python3 - "$work/minimal.times" "$work/viewer.times" <<'PY'
import statistics, sys
minimal, viewer = ([float(l) for l in open(p)] for p in sys.argv[1:3])
m, v = statistics.median(minimal), statistics.median(viewer)
print(f"first frame, {len(viewer)} starts: viewer median {v:.1f} ms (slowest {max(viewer):.1f}), "
      f"minimal SDL2 program median {m:.1f} ms (slowest {max(minimal):.1f})")
within = sum(t <= 1.3 * m for t in viewer)
print(f"ratio {v / m:.2f}x median, {max(viewer) / m:.2f}x slowest; {within} of {len(viewer)} starts within "
      f"1.3x of the minimal program's median (goal: all)")
PY
