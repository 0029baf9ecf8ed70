// The compositor runs once per window frame: a full screen of graphics and text.
#include <benchmark/benchmark.h>

#include <memory>

#include "bench/ScreenFill.h"
#include "frontend/common/ScreenGuide.h"
#include "pc98/DisplayPicture.h"
#include "pc98/Machine.h"

namespace {

void BM_ComposeFullScreen(benchmark::State& state) {
  pc98::Machine machine;
  bench::fillScreen(machine, true);
  auto pixels = std::make_unique<pc98::ScreenPixels>();
  for (auto _ : state) {
    pc98::composeScreen(machine, true, *pixels);
    benchmark::DoNotOptimize(pixels->data());
  }
}
BENCHMARK(BM_ComposeFullScreen)->Unit(benchmark::kMicrosecond);

// Graphics alone: blank text, the common case between menus.
void BM_ComposeGraphicsOnly(benchmark::State& state) {
  pc98::Machine machine;
  bench::fillScreen(machine, false);
  auto pixels = std::make_unique<pc98::ScreenPixels>();
  for (auto _ : state) {
    pc98::composeScreen(machine, true, *pixels);
    benchmark::DoNotOptimize(pixels->data());
  }
}
BENCHMARK(BM_ComposeGraphicsOnly)->Unit(benchmark::kMicrosecond);

// The window's English panel reads the text screen at every frame it composes.
void BM_GuideFullScreen(benchmark::State& state) {
  pc98::Machine machine;
  bench::fillScreen(machine, true);
  for (auto _ : state) benchmark::DoNotOptimize(frontend::guideOf(machine));
}
BENCHMARK(BM_GuideFullScreen)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
