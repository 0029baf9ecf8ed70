// The colour bar beside the picture, the scale of the window with its three labels, and the
// count readout above the picture.
#include <algorithm>
#include <array>
#include <cmath>
#include <string_view>

#include "graphics/Interface.h"
#include "toolkit/NumberFormat.h"
#include "toolkit/Toolkit.h"
#include "viewer/Viewer.h"

namespace viewer {

namespace {

constexpr int32_t kStripes = 16;
constexpr int32_t kWhiteColourIndex = 15;
constexpr int32_t kSolidStyle = 10;
constexpr int32_t kSmallFont = 1;
constexpr int32_t kAdvance = 8;
constexpr std::size_t kNumberWidth = 5;
constexpr std::string_view kCountLabel = "MAX COUNTS=";

using Number = std::array<uint8_t, kNumberWidth>;

// Right-justified in five columns, asterisks when it does not fit.
Number numberText(int64_t value) {
  Number text{};
  toolkit::writeFormatted(shared::textOf("(I5)"), static_cast<double>(value), text);
  return text;
}

}  // namespace

void Viewer::DRAW_COLOR_BAR(int32_t x1, int32_t y1, int32_t y2) {
  const auto h = static_cast<int32_t>(std::lround((y2 - y1) / 16.0));
  for (int32_t i = 0; i < kStripes; ++i) {
    const int32_t ya = y1 + i * h;
    graphics_.GR_COLOR(i);
    graphics_.GR_BOX_FILL(x1 - 10, x1 - 40, ya, ya + h);
  }
}

void Viewer::drawLabel(int32_t x1, int32_t t, int64_t value) {
  graphics_.GR_MOVE(x1 - 44, t);
  graphics_.GR_LINE(x1 - 46, t);
  graphics_.GR_MOVE(x1 - 89, t - 4);
  const Number text = numberText(value);
  toolkit_.GRAPHIC_TEXT(kSmallFont, text, kAdvance);
}

void Viewer::DRAW_SCALE(int32_t x1, int32_t y1, int32_t y2, int32_t level, int32_t width) {
  const int64_t low = windowLower(level, width);
  const int64_t high = low + width;
  // The labels begin at x1 − 89, so the cleared area starts there too: a five-digit label keeps
  // its first digit.
  graphics_.GR_VIEW(x1 - 43, x1 - 89, y1 - 20, y2 + 10);
  graphics_.GR_CLEAR_VIEW();
  graphics_.GR_COLOR(kWhiteColourIndex);
  graphics_.GR_LINE_STYLE(kSolidStyle);
  graphics_.GR_MOVE(x1 - 44, y1);
  graphics_.GR_LINE(x1 - 44, y2);
  // A zero width puts the level on the lower tick.
  const float f = width == 0 ? 0.0f : static_cast<float>(level - low) / static_cast<float>(width);
  const double offset = std::round(double(y2 - y1) * double(f));
  // Far outside the screen either way; kept within 16 bits so that it cannot wrap back onto it.
  const auto levelTick = static_cast<int32_t>(std::clamp(y1 + offset, -30000.0, 30000.0));
  drawLabel(x1, y1, low);
  drawLabel(x1, y2, high);
  drawLabel(x1, levelTick, level);
}

void Viewer::SHOW_MAX_COUNT(int32_t x1, int32_t x2, int32_t y2, int32_t count) {
  std::array<uint8_t, kCountLabel.size() + kNumberWidth> text{};
  std::copy(kCountLabel.begin(), kCountLabel.end(), text.begin());
  const Number number = numberText(count);
  std::copy(number.begin(), number.end(), text.begin() + kCountLabel.size());
  graphics_.GR_COLOR(kWhiteColourIndex);
  graphics_.GR_VIEW(x1, x2, y2 + 2, y2 + 10);
  graphics_.GR_CLEAR_VIEW();
  graphics_.GR_MOVE(x1, y2 + 2);
  toolkit_.GRAPHIC_TEXT(kSmallFont, text, kAdvance);
}

}  // namespace viewer
