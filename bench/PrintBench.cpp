// The COPY key's screen dump and the host printer's page for it.
#include <benchmark/benchmark.h>

#include <array>
#include <filesystem>
#include <vector>

#include "frontend/common/PrintPages.h"
#include "pc98/CharacterGenerator.h"
#include "pc98/Host.h"
#include "pc98/Machine.h"
#include "pc98/Memory.h"
#include "pc98/PrinterPaper.h"
#include "viewer/Program.h"

namespace {

struct Tape : pc98::Host {
  std::vector<uint8_t> bytes;
  void printerByte(uint8_t byte) override { bytes.push_back(byte); }
};

// A busy screen: every pixel coloured, every cell a character.
struct BusyScreen {
  Tape tape;
  pc98::Machine machine;
  viewer::DrawingLayers layers{machine};

  BusyScreen() {
    machine.setHost(&tape);
    for (uint32_t i = 0; i < pc98::AddressMap::kPlaneBytes; ++i)
      machine.memory().write8(pc98::AddressMap::kPlaneBase[i % 4] + i, static_cast<uint8_t>(i * 37));
    for (uint32_t cell = 0; cell < 2000; ++cell) {
      machine.memory().write16(pc98::AddressMap::kTextCodes + 2 * cell, static_cast<uint16_t>(0x21 + cell % 90));
      machine.memory().write16(pc98::AddressMap::kTextAttributes + 2 * cell, cell % 7 ? 0xE1 : 0xE5);
    }
  }
};

void hardCopyOfTheScreen(benchmark::State& state) {
  BusyScreen screen;
  for (auto _ : state) {
    screen.tape.bytes.clear();
    screen.layers.hardCopy.DUMP_SCREEN();
    benchmark::DoNotOptimize(screen.tape.bytes.data());
  }
}
BENCHMARK(hardCopyOfTheScreen)->Unit(benchmark::kMillisecond);

// The work a screen dump cannot avoid: for each of the 25 text rows, the four planes OR-ed a byte
// at a time over its 16 pixel rows, each byte turned into eight 16-dot columns (two 8 × 8 bit
// transposes), and the two 640-byte lines handed on.
void hardCopyReference(benchmark::State& state) {
  BusyScreen screen;
  std::array<const uint8_t*, 4> planes{};
  for (int p = 0; p < 4; ++p) planes[p] = screen.machine.memory().data(pc98::AddressMap::kPlaneBase[p]);
  std::array<uint64_t, 256> spread{};  // bit 7 − x of b in bit 0 of byte x
  for (int b = 0; b < 256; ++b)
    for (int x = 0; x < 8; ++x)
      if ((b >> (7 - x)) & 1) spread[b] |= uint64_t{1} << (8 * x);
  std::vector<uint8_t> out;
  out.reserve(2 * 640 * 25);
  for (auto _ : state) {
    out.clear();
    for (int row = 0; row < 25; ++row) {
      std::array<uint16_t, 640> words{};
      for (int i = 0; i < 80; ++i) {
        uint64_t half[2] = {0, 0};
        for (int d = 0; d < 16; ++d) {
          const int at = (16 * row + d) * 80 + i;
          const uint8_t b = planes[0][at] | planes[1][at] | planes[2][at] | planes[3][at];
          half[d / 8] |= spread[b] << (d % 8);
        }
        for (int x = 0; x < 8; ++x)
          words[8 * i + x] = static_cast<uint16_t>(((half[0] >> (8 * x)) & 0xFF) | ((half[1] >> (8 * x)) & 0xFF) << 8);
      }
      for (uint16_t w : words) out.push_back(static_cast<uint8_t>(w));
      for (uint16_t w : words) out.push_back(static_cast<uint8_t>(w >> 8));
    }
    benchmark::DoNotOptimize(out.data());
  }
}
BENCHMARK(hardCopyReference)->Unit(benchmark::kMillisecond);

void renderThePage(benchmark::State& state) {
  BusyScreen screen;
  screen.layers.hardCopy.HARD_COPY();
  int pages = 0;
  for (auto _ : state) {
    pc98::PrinterPaper renderer(screen.machine.font(), [&](const pc98::PrintedPage&) { ++pages; });
    for (uint8_t b : screen.tape.bytes) renderer.receive(b);
  }
  benchmark::DoNotOptimize(pages);
}
BENCHMARK(renderThePage)->Unit(benchmark::kMillisecond);

void writeThePageFile(benchmark::State& state) {
  BusyScreen screen;
  screen.layers.hardCopy.HARD_COPY();
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / "mriview-print-bench";
  for (auto _ : state) {
    state.PauseTiming();
    std::filesystem::remove_all(dir);
    state.ResumeTiming();
    frontend::PrintPages pages(screen.machine.font(), dir, {});
    for (uint8_t b : screen.tape.bytes) pages.printerByte(b);
  }
  std::filesystem::remove_all(dir);
}
BENCHMARK(writeThePageFile)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
