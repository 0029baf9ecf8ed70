// The compositor runs once per window frame: a full screen of graphics and text.
#include <benchmark/benchmark.h>

#include <memory>

#include "pc98/DisplayPicture.h"
#include "pc98/Machine.h"

namespace {

void fillScreen(pc98::Machine& m) {
  m.out8(pc98::Display::kColourModePort, pc98::Display::kAnalog16);
  m.out8(pc98::Display::kCommandPort, pc98::Display::kStart);
  m.console().putString("\x1B[>3h$");
  for (int p = 0; p < 4; ++p)
    for (uint32_t i = 0; i < pc98::Memory::kPlaneBytes; ++i)
      m.memory().plane(0, p)[i] = static_cast<uint8_t>(i * (p + 3));
  for (int cell = 0; cell < 80 * 25; ++cell) {
    m.memory().write16(pc98::Memory::kTextCodes + 2 * cell, static_cast<uint16_t>('!' + cell % 90));
    m.memory().write8(pc98::Memory::kTextAttributes + 2 * cell, static_cast<uint8_t>(0x21 | (cell % 7) << 5));
  }
}

void BM_ComposeFullScreen(benchmark::State& state) {
  pc98::Machine machine;
  fillScreen(machine);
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
  fillScreen(machine);
  for (int cell = 0; cell < 80 * 25; ++cell)
    machine.memory().write16(pc98::Memory::kTextCodes + 2 * cell, ' ');
  auto pixels = std::make_unique<pc98::ScreenPixels>();
  for (auto _ : state) {
    pc98::composeScreen(machine, true, *pixels);
    benchmark::DoNotOptimize(pixels->data());
  }
}
BENCHMARK(BM_ComposeGraphicsOnly)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
