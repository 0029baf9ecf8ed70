// The viewer's two heavy operations against the cost of copying the 64 KiB of display planes
// they touch once: a window change (table and picture) and a whole pair loaded and drawn. The
// window change also runs beside the work it cannot avoid (BM_WindowChangeReference).
#include <benchmark/benchmark.h>
#include <emmintrin.h>
#include <unistd.h>

#include <array>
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

// The irreducible work of a window change: one table lookup a sample of the 256 × 251 picture,
// chunky-to-planar into the four planes (SSE2) and the dotted marker above each row as a masked
// read-modify-write of its 33 plane bytes.
void BM_WindowChangeReference(benchmark::State& state) {
  Bench b;
  viewer::Viewer& v = b.v();
  viewer::Viewer::BUILD_COLOR_LUT(1500, 2000, 16, v.colorLut());
  const int16_t* table = v.colorLut().data();
  std::array<uint8_t*, 4> planes{};
  for (int p = 0; p < 4; ++p) planes[p] = b.machine.memory().plane(0, p);
  alignas(16) std::array<uint8_t, 256> colours{};
  for (auto _ : state) {
    for (int r = 0; r < viewer::kDrawnRows; ++r) {
      const auto* samples = reinterpret_cast<const int16_t*>((r < 127 ? v.firstHalf().data() : v.secondHalf().data()) +
                                                             512 * (r % 127));
      for (int i = 0; i < 256; ++i) colours[i] = static_cast<uint8_t>(table[samples[i]]);
      const int row = 80 * (73 + r), first = 141 / 8;
      for (int i = 0; i < 256; i += 16) {
        __m128i c = _mm_load_si128(reinterpret_cast<const __m128i*>(colours.data() + i));
        c = _mm_shufflehi_epi16(_mm_shufflelo_epi16(c, 0x1B), 0x1B);
        c = _mm_or_si128(_mm_slli_epi16(c, 8), _mm_srli_epi16(c, 8));
        for (int p = 0; p < 4; ++p) {
          const auto bits = static_cast<uint16_t>(_mm_movemask_epi8(_mm_slli_epi16(c, 7 - p)));
          std::memcpy(planes[p] + row + first + i / 8, &bits, 2);
        }
      }
      for (int p = 0; p < 4; ++p)
        for (int k = 0; k < 33; ++k) {
          uint8_t& dest = planes[p][row - 80 + first + k];
          dest = static_cast<uint8_t>((dest & 0x55) | 0xAA);
        }
    }
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_WindowChangeReference)->Unit(benchmark::kMicrosecond);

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
