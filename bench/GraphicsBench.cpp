// Drawing speed against a plain copy of the same number of plane bytes, measured in the same run:
// compare each figure's time with the Copy benchmark of its byte count.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "pc98/Machine.h"
#include "viewer/Program.h"

namespace {

struct Rig {
  pc98::Machine machine;
  viewer::DeviceLayers layers{machine};
  Rig() { layers.driver.GRAPHICS_DRIVER(graphics::DRV_INIT, {}); }
};

// memcpy of `bytes` bytes: the yardstick. 256 pixels touch 4 × 32 plane bytes, the full screen
// 4 × 32000, the 256 × 256 image area 4 × 256 × 32, a 640-pixel row 4 × 80.
void BM_Copy(benchmark::State& state) {
  const auto bytes = static_cast<size_t>(state.range(0));
  // One buffer, the target a little past 4 KiB beyond the source's end, so that the copy does
  // not suffer from the two lying a multiple of 4 KiB apart.
  std::vector<uint8_t> buffer(2 * bytes + 4096 + 64, 0x5A);
  uint8_t* const from = buffer.data();
  uint8_t* const to = buffer.data() + bytes + 4096 + 64;
  for (auto _ : state) {
    std::memcpy(to, from, bytes);
    benchmark::DoNotOptimize(to);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(bytes));
}
BENCHMARK(BM_Copy)->Arg(4 * 32)->Arg(4 * 80)->Arg(4 * 256 * 32)->Arg(4 * 32000);

void BM_PixelRow256(benchmark::State& state) {
  Rig rig;
  std::vector<uint8_t> colours(256);
  for (int i = 0; i < 256; ++i) colours[i] = static_cast<uint8_t>(i & 15);
  const int x = static_cast<int>(state.range(0));
  for (auto _ : state) {
    rig.layers.graphics.GR_PIXEL_ROW(x, 200, colours, 256);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_PixelRow256)->Arg(141)->Arg(136);

void BM_BoxFillFullScreen(benchmark::State& state) {
  Rig rig;
  for (auto _ : state) {
    rig.layers.graphics.GR_BOX_FILL(0, 639, 0, 399);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_BoxFillFullScreen);

void BM_BoxFillImageArea(benchmark::State& state) {
  Rig rig;
  for (auto _ : state) {
    rig.layers.graphics.GR_BOX_FILL(141, 396, 71, 326);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_BoxFillImageArea);

void BM_ClearViewFullScreen(benchmark::State& state) {
  Rig rig;
  for (auto _ : state) {
    rig.layers.graphics.GR_CLEAR_VIEW();
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_ClearViewFullScreen);

// A 640-pixel line: horizontal (solid, styled) and the steepest x-major diagonal.
void BM_Line640(benchmark::State& state) {
  Rig rig;
  graphics::RequestBlock block;
  const bool diagonal = state.range(0) == 2;
  block.set16(0, 0);
  block.set16(2, 10);
  block.set16(4, 639);
  block.set16(6, diagonal ? 399 : 10);
  block.set8(8, 7);
  block.set8(10, state.range(0) == 1 ? 1 : 0);
  block.set16(11, 0xF0F0);
  for (auto _ : state) {
    rig.layers.driver.GRAPHICS_DRIVER(graphics::DRV_LINE, block);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_Line640)->Arg(0)->Arg(1)->Arg(2);

}  // namespace

BENCHMARK_MAIN();
