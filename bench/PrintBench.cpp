// The COPY key's screen dump and the host printer's page for it.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <vector>

#include "frontend/common/PrintPages.h"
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
