// The window mapping table and the drawing of the picture through it.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "graphics/Interface.h"
#include "pairs/Layout.h"
#include "viewer/RowMapper.h"
#include "viewer/Viewer.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace viewer {

namespace {

constexpr int32_t kRowsPerHalf = pairs::kSecondFileFirstRow;
constexpr int32_t kRowBytes = pairs::kRowBytes;
constexpr int32_t kDottedStyle = 0;
constexpr int32_t kSolidStyle = 10;
constexpr int32_t kMarkerColour = 15;

static_assert(kLutEntries == kMapEntries && kRowSamples == kMapRowSamples);

}  // namespace

void Viewer::BUILD_COLOR_LUT(int32_t level, int32_t width, int32_t colourCount, ColorLut table) {
  const int32_t maxIndex = colourCount - 1;
  const int64_t lower = windowLower(level, width);
  // A zero width is a threshold at the lower edge, not a division by zero.
  const float scale = width == 0 ? 0.0f : static_cast<float>(colourCount) / static_cast<float>(width);
  int32_t v = 0;
#if defined(__SSE2__)
  // Two entries a step with the same doubles: v − lower is exact in a double, and clamping before
  // the truncation gives what truncating first would.
  if (width != 0) {
    const __m128d s = _mm_set1_pd(double(scale)), low = _mm_set1_pd(double(lower));
    const __m128d top = _mm_set1_pd(maxIndex), zero = _mm_setzero_pd();
    __m128d at = _mm_set_pd(1.0, 0.0);
    for (; v < static_cast<int32_t>(kLutEntries); v += 2, at = _mm_add_pd(at, _mm_set1_pd(2.0))) {
      const __m128d t = _mm_min_pd(_mm_max_pd(_mm_mul_pd(_mm_sub_pd(at, low), s), zero), top);
      const int32_t pair = _mm_cvtsi128_si32(_mm_packs_epi32(_mm_cvttpd_epi32(t), _mm_setzero_si128()));
      std::memcpy(&table[static_cast<std::size_t>(v)], &pair, sizeof pair);
    }
  }
#endif
  for (; v < static_cast<int32_t>(kLutEntries); ++v) {
    double t = width == 0 ? (v < lower ? 0.0 : maxIndex) : std::trunc(double(v - lower) * double(scale));
    t = std::min<double>(std::max(t, 0.0), maxIndex);
    table[static_cast<std::size_t>(v)] = static_cast<int16_t>(t);
  }
}

void Viewer::drawRow(ConstImageHalf half, int32_t row, const RowMapper& mapper, int32_t x1, int32_t y) {
  // The row is read where it lies: the halves are little-endian words in machine memory.
  mapper.map(half.data() + kRowBytes * row, rowWork_.colours.data());
  graphics_.GR_PIXEL_ROW(x1, y, rowWork_.colours, kRowSamples);
}

void Viewer::DRAW_IMAGE(ConstImageHalf first, ConstImageHalf second, ConstColorLut table, int32_t x1,
                        int32_t x2, int32_t y1, int32_t y2) {
  graphics_.GR_VIEW(x1, x2, y1, y2);
  graphics_.GR_LINE_STYLE(kDottedStyle);
  graphics_.GR_COLOR(kMarkerColour);
  const RowMapper mapper(table);
  int32_t y = y2;
  for (int32_t r = 0; r < kDrawnRows; ++r) {
    y = y2 - r;
    graphics_.GR_MOVE(x1, y - 1);
    graphics_.GR_LINE(x2, y - 1);
    if (r < kRowsPerHalf) {
      drawRow(first, r, mapper, x1, y);
    } else {
      drawRow(second, r - kRowsPerHalf, mapper, x1, y);
    }
  }
  graphics_.GR_COLOR(0);
  graphics_.GR_LINE_STYLE(kSolidStyle);
  graphics_.GR_MOVE(x1, y - 1);
  graphics_.GR_LINE(x2, y - 1);
}

}  // namespace viewer
