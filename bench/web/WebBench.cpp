// The compositor's benchmark in WebAssembly, on the same screen as bench/ScreenBench.cpp, so that
// the two can be set side by side (bench/web-speed.mjs).
#include <emscripten.h>

#include <memory>

#include "bench/ScreenFill.h"
#include "pc98/DisplayPicture.h"

// Milliseconds per frame over `frames` compositions; text: the text screen full, else blank.
extern "C" EMSCRIPTEN_KEEPALIVE double mv_bench_compose(int frames, int text) {
  pc98::Machine machine;
  bench::fillScreen(machine, text != 0);
  auto pixels = std::make_unique<pc98::ScreenPixels>();
  const double start = emscripten_get_now();
  for (int i = 0; i < frames; ++i) pc98::composeScreen(machine, true, *pixels);
  return (emscripten_get_now() - start) / frames;
}
