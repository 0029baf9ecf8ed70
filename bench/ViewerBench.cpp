// The viewer's two heavy operations against the cost of copying the 64 KiB of display planes
// they touch once: a window change (table and picture) and a whole pair loaded and drawn.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "pc98/Machine.h"
#include "pc98/Memory.h"
#include "viewer/Program.h"

namespace {

namespace fs = std::filesystem;

// A folder holding one pair of full-length files, removed afterwards.
struct PairFolder {
  PairFolder() : path(fs::temp_directory_path() / ("mriview-bench-" + std::to_string(::getpid()))) {
    fs::create_directories(path);
    std::string bytes(65536, '\0');
    for (std::size_t k = 0; k < bytes.size() / 2; ++k) {
      const auto sample = static_cast<uint16_t>(k * 7 % 4096);
      bytes[2 * k] = static_cast<char>(sample & 0xFF);
      bytes[2 * k + 1] = static_cast<char>(sample >> 8);
    }
    for (const char* name : {"SLICE.IM2", "SLICE.IM3"}) std::ofstream(path / name, std::ios::binary) << bytes;
  }
  ~PairFolder() {
    std::error_code ignored;
    fs::remove_all(path, ignored);
  }
  fs::path path;
};

struct Bench {
  Bench() : machine(config(folder)), program(std::make_unique<viewer::Program>(machine)) {
    program->plot.GRAPHICS_INIT(4, 1);
  }
  static pc98::MachineConfig config(const PairFolder& folder) {
    pc98::MachineConfig c;
    c.drives = {{'A', folder.path}};
    return c;
  }
  viewer::Viewer& v() { return program->viewer; }

  PairFolder folder;
  pc98::Machine machine;
  std::unique_ptr<viewer::Program> program;
};

void BM_CopyPlanes(benchmark::State& state) {
  Bench b;
  std::vector<uint8_t> copy(4 * 16384);
  for (auto _ : state) {
    for (int p = 0; p < 4; ++p) std::memcpy(copy.data() + 16384 * p, b.machine.memory().plane(0, p), 16384);
    benchmark::DoNotOptimize(copy.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * 65536);
}
BENCHMARK(BM_CopyPlanes)->Unit(benchmark::kMicrosecond);

void BM_WindowChange(benchmark::State& state) {
  Bench b;
  viewer::Viewer& v = b.v();
  int32_t level = 1500;
  for (auto _ : state) {
    level = level == 1500 ? 1600 : 1500;
    viewer::Viewer::BUILD_COLOR_LUT(level, 2000, 16, v.colorLut());
    v.DRAW_IMAGE(v.firstHalf(), v.secondHalf(), v.colorLut(), 141, 396, 71, 326);
  }
}
BENCHMARK(BM_WindowChange)->Unit(benchmark::kMicrosecond);

void BM_LoadAndDrawPair(benchmark::State& state) {
  Bench b;
  viewer::Viewer& v = b.v();
  int32_t maxCount = 0, status = 0;
  viewer::LoadOutcome outcome{};
  for (auto _ : state) {
    v.LOAD_IMAGE(shared::textOf("A:\\SLICE.IM2"), v.firstHalf(), v.secondHalf(), maxCount, status, outcome);
    v.SHOW_MAX_COUNT(141, 396, 326, maxCount);
    v.DRAW_IMAGE(v.firstHalf(), v.secondHalf(), v.colorLut(), 141, 396, 71, 326);
  }
  if (status != 0) state.SkipWithError("the pair did not load");
}
BENCHMARK(BM_LoadAndDrawPair)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
