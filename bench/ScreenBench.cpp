// The compositor runs once per window frame: a full screen of graphics and text, beside the work
// it cannot avoid (BM_ComposeReference).
#include <benchmark/benchmark.h>
#include <immintrin.h>

#include <array>
#include <memory>

#include "bench/ScreenFill.h"
#include "frontend/common/ScreenGuide.h"
#include "pc98/CharacterGenerator.h"
#include "pc98/DisplayPicture.h"
#include "pc98/Machine.h"
#include "pc98/Memory.h"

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

// One pass: eight pixels' indices from the four plane bytes, the palette looked up sixteen at a
// time by byte shuffles, and every cell row laid over them under its mask from a table.
__attribute__((target("ssse3"))) void BM_ComposeReference(benchmark::State& state) {
  pc98::Machine machine;
  bench::fillScreen(machine, true);
  auto pixels = std::make_unique<pc98::ScreenPixels>();
  std::array<uint64_t, 256> spread{};
  for (int b = 0; b < 256; ++b)
    for (int x = 0; x < 8; ++x)
      if ((b >> (7 - x)) & 1) spread[b] |= uint64_t{1} << (8 * x);
  alignas(16) std::array<std::array<uint32_t, 8>, 256> masks{};
  for (int b = 0; b < 256; ++b)
    for (int x = 0; x < 8; ++x) masks[b][x] = (b >> (7 - x)) & 1 ? ~0u : 0u;
  std::array<const uint8_t*, 4> planes{};
  for (int p = 0; p < 4; ++p) planes[p] = machine.memory().plane(0, p);
  const auto& font = machine.font();
  const __m128i tb = _mm_set1_epi8(0x11), tg = _mm_set1_epi8(0x22), tr = _mm_set1_epi8(0x33), zero = _mm_setzero_si128();
  const __m128i colour = _mm_set1_epi32(0xFFFFFF);
  for (auto _ : state) {
    for (int y = 0; y < 400; ++y) {
      const uint8_t* codes = machine.memory().data(pc98::AddressMap::kTextCodes + 160 * (y / 16));
      for (int i = 0; i < 80; i += 2) {
        const int at = y * 80 + i;
        const auto indices = [&](int k) {
          return static_cast<int64_t>(spread[planes[0][k]] | spread[planes[1][k]] << 1 | spread[planes[2][k]] << 2 |
                                      spread[planes[3][k]] << 3);
        };
        const __m128i idx = _mm_set_epi64x(indices(at + 1), indices(at));
        const __m128i b = _mm_shuffle_epi8(tb, idx), g = _mm_shuffle_epi8(tg, idx), r = _mm_shuffle_epi8(tr, idx);
        const __m128i bgLow = _mm_unpacklo_epi8(b, g), bgHigh = _mm_unpackhi_epi8(b, g);
        const __m128i rLow = _mm_unpacklo_epi8(r, zero), rHigh = _mm_unpackhi_epi8(r, zero);
        __m128i px[4] = {_mm_unpacklo_epi16(bgLow, rLow), _mm_unpackhi_epi16(bgLow, rLow),
                         _mm_unpacklo_epi16(bgHigh, rHigh), _mm_unpackhi_epi16(bgHigh, rHigh)};
        for (int k = 0; k < 2; ++k) {
          const uint8_t bits = font.singleByteRows(codes[2 * (i + k)])[y % 16];
          const auto* m = reinterpret_cast<const __m128i*>(masks[bits].data());
          for (int h = 0; h < 2; ++h) {
            const __m128i mask = _mm_load_si128(m + h);
            px[2 * k + h] = _mm_or_si128(_mm_andnot_si128(mask, px[2 * k + h]), _mm_and_si128(mask, colour));
          }
        }
        auto* out = reinterpret_cast<__m128i*>(pixels->data() + y * 640 + 8 * i);
        for (int k = 0; k < 4; ++k) _mm_storeu_si128(out + k, px[k]);
      }
    }
    benchmark::DoNotOptimize(pixels->data());
  }
}
BENCHMARK(BM_ComposeReference)->Unit(benchmark::kMicrosecond);

// The window's English panel reads the text screen at every frame it composes.
void BM_GuideFullScreen(benchmark::State& state) {
  pc98::Machine machine;
  bench::fillScreen(machine, true);
  for (auto _ : state) benchmark::DoNotOptimize(frontend::guideOf(machine));
}
BENCHMARK(BM_GuideFullScreen)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
