// The window mapping table and the drawing of the picture through it.
#include <algorithm>
#include <cmath>

#include "device/DosAccess.h"
#include "device/PortAccess.h"
#include "graphics/Interface.h"
#include "pairs/Layout.h"
#include "viewer/Viewer.h"

namespace viewer {

namespace {

constexpr int32_t kRowsPerHalf = pairs::kSecondFileFirstRow;
constexpr int32_t kRowBytes = pairs::kRowBytes;
constexpr int32_t kDottedStyle = 0;
constexpr int32_t kSolidStyle = 10;
constexpr int32_t kMarkerColour = 15;
constexpr int16_t kLargestSample = kLutEntries - 1;

}  // namespace

void Viewer::BUILD_COLOR_LUT(int32_t level, int32_t width, int32_t colourCount, ColorLut table) {
  const int32_t maxIndex = colourCount - 1;
  const int64_t lower = windowLower(level, width);
  // A zero width is a threshold at the lower edge, not a division by zero.
  const float scale = width == 0 ? 0.0f : static_cast<float>(colourCount) / static_cast<float>(width);
  for (int32_t v = 0; v < static_cast<int32_t>(kLutEntries); ++v) {
    double t = width == 0 ? (v < lower ? 0.0 : maxIndex) : std::trunc(double(v - lower) * double(scale));
    t = std::min<double>(std::max(t, 0.0), maxIndex);
    table[static_cast<std::size_t>(v)] = static_cast<int16_t>(t);
  }
}

void Viewer::drawRow(ConstImageHalf half, int32_t row, ConstColorLut table, int32_t x1, int32_t y) {
  int32_t segment = 0, offset = 0;
  ports_.ADDRESS_OF(half.data(), segment, offset);
  dos_.PEEK_WORDS(segment, offset + kRowBytes * row, rowWork_.samples, kRowSamples);
  // Samples the table does not cover take the colour of its nearer end.
  for (int16_t& sample : rowWork_.samples) sample = std::clamp<int16_t>(sample, 0, kLargestSample);
  dos_.MAP_ROW(rowWork_.samples, table, rowWork_.colours);
  graphics_.GR_PIXEL_ROW(x1, y, rowWork_.colours, kRowSamples);
}

void Viewer::DRAW_IMAGE(ConstImageHalf first, ConstImageHalf second, ConstColorLut table, int32_t x1,
                        int32_t x2, int32_t y1, int32_t y2) {
  graphics_.GR_VIEW(x1, x2, y1, y2);
  graphics_.GR_LINE_STYLE(kDottedStyle);
  graphics_.GR_COLOR(kMarkerColour);
  int32_t y = y2;
  for (int32_t r = 0; r < kDrawnRows; ++r) {
    y = y2 - r;
    graphics_.GR_MOVE(x1, y - 1);
    graphics_.GR_LINE(x2, y - 1);
    if (r < kRowsPerHalf) {
      drawRow(first, r, table, x1, y);
    } else {
      drawRow(second, r - kRowsPerHalf, table, x1, y);
    }
  }
  graphics_.GR_COLOR(0);
  graphics_.GR_LINE_STYLE(kSolidStyle);
  graphics_.GR_MOVE(x1, y - 1);
  graphics_.GR_LINE(x2, y - 1);
}

}  // namespace viewer
