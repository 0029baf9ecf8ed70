#include <cmath>

#include "device/Library.h"
#include "graphics/Interface.h"
#include "plot/GraphicsSystem.h"
#include "plot/PlotterCommand.h"
#include "plot/StrokeFont.h"

namespace plot {
namespace {

constexpr int32_t kSolidStyle = 10;
constexpr float kRadiansPerDegree = 0.017453292f;
constexpr float kCell = static_cast<float>(StrokeFont::kCellUnits);
// Capitals stand on y 4 and reach y 12 of the cell.
constexpr float kBaseline = 4.0f;
constexpr float kCapitalHeight = 8.0f;

}  // namespace

// Where the text's grid origin lies and how a grid unit turns into world units.
struct GraphicsSystem::TextFrame {
  float originX, originY;  // world point of grid (0, 0) of the first character
  float ux, uy;            // one grid unit along the text
  float vx, vy;            // one grid unit across it
};

// Modes 1–9 pick the anchor as the plotter's label origins do: 1–3 at the left end, 4–6 at the
// middle, 7–9 at the right end; within each, baseline, half the capital height, top of capitals.
GraphicsSystem::TextFrame GraphicsSystem::textFrame(int32_t length) const {
  const float scale = pen_.textSize / kCell;
  float c = 0.0f, s = 1.0f;
  if (pen_.textAngle != 90.0f) {
    c = std::cos(pen_.textAngle * kRadiansPerDegree);
    s = std::sin(pen_.textAngle * kRadiansPerDegree);
  }
  const int32_t mode = pen_.textMode >= 1 && pen_.textMode <= 9 ? pen_.textMode : 1;
  const float width = kCell * static_cast<float>(length) - 1.0f;
  const float anchorX = width * static_cast<float>((mode - 1) / 3) / 2.0f;
  const float anchorY = kBaseline + kCapitalHeight * static_cast<float>((mode - 1) % 3) / 2.0f;
  TextFrame frame{0.0f, 0.0f, scale * c, scale * s, -scale * s, scale * c};
  frame.originX = plotterPosition_.x - anchorX * frame.ux - anchorY * frame.vx;
  frame.originY = plotterPosition_.y - anchorX * frame.uy - anchorY * frame.vy;
  return frame;
}

void GraphicsSystem::PLOT_TEXT(shared::Text text) {
  ensureInitialised();
  const int32_t length = device::Library::LEN_TRIM(text);
  if (pen_.textSize == 0.0f || length == 0) return;
  graphics_.GR_LINE_STYLE(kSolidStyle);
  if (!onScreen()) {
    PlotterCommand(plotterSettings_.commandBuffer).text("LT;");
    PLOT_SEND();
  }
  const TextFrame frame = textFrame(length);
  for (int32_t i = 0; i < length; ++i) strokeCharacter(text[static_cast<std::size_t>(i)], i, frame);
}

void GraphicsSystem::strokeCharacter(uint8_t code, int32_t position, const TextFrame& frame) {
  for (const int16_t word : StrokeFont::character(code)) {
    if (word == StrokeFont::kEnd) break;
    const StrokeFont::Point p = StrokeFont::decode(word);
    const float gx = static_cast<float>(p.x) + kCell * static_cast<float>(position);
    const float gy = static_cast<float>(p.y);
    penTo(frame.originX + gx * frame.ux + gy * frame.vx, frame.originY + gx * frame.uy + gy * frame.vy,
          p.draw);
  }
}

}  // namespace plot
