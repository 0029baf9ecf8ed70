#include <cmath>
#include <cstdlib>
#include <limits>

#include "device/Library.h"
#include "graphics/Interface.h"
#include "plot/GraphicsSystem.h"
#include "plot/PlotterCommand.h"
#include "plot/Serial.h"

namespace plot {
namespace {

// Nearest integer, halves away from zero; what lies beyond the integers (or is not a number) is
// held to their range rather than wrapped.
int32_t rounded(float value, int32_t offset = 0) {
  if (std::isnan(value)) return offset;
  const double sum = std::round(static_cast<double>(value)) + offset;
  if (sum >= static_cast<double>(std::numeric_limits<int32_t>::max()))
    return std::numeric_limits<int32_t>::max();
  if (sum <= static_cast<double>(std::numeric_limits<int32_t>::min()))
    return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(sum);
}

struct LineType {
  int32_t styleIndex;
  int32_t pattern;  // 0: solid, "LT;"
  float patternLength;
};

// Line types 1–6; 0 and 7 or more are solid.
LineType lineTypeOf(int32_t n) {
  static constexpr LineType kTypes[] = {{10, 0, 0.0f}, {3, 1, 0.30f}, {5, 3, 0.80f},
                                        {7, 4, 1.50f}, {9, 6, 1.80f}, {0, 0, 0.0f}};
  if (n >= 1 && n <= 6) return kTypes[n - 1];
  return kTypes[0];
}

int32_t magnitude(int32_t v) {
  const int64_t m = std::llabs(static_cast<int64_t>(v));
  return m > std::numeric_limits<int32_t>::max() ? std::numeric_limits<int32_t>::max()
                                                 : static_cast<int32_t>(m);
}

}  // namespace

void GraphicsSystem::selectPlotDevice(int32_t device) {
  ensureInitialised();
  state_.plotDevice = device;
}

void GraphicsSystem::WORLD_TO_DEVICE(float wx, float wy, int32_t& dx, int32_t& dy) {
  ensureInitialised();
  const Area& area = onScreen() ? deviceAreas_.plotArea : deviceAreas_.plotterArea;
  if (state_.unitScale == 1) {
    const float s = static_cast<float>(area.y1 - area.y0) / 100.0f;
    dx = rounded(wx * s, area.x0);
    dy = rounded(wy * s, area.y0);
    return;
  }
  const WorldRect& w = world_.currentWindow;
  const float sx = static_cast<float>(area.x1 - area.x0) / (w.xmax - w.xmin);
  const float sy = static_cast<float>(area.y1 - area.y0) / (w.ymax - w.ymin);
  dx = rounded((wx - w.xmin) * sx + static_cast<float>(area.x0));
  dy = rounded((wy - w.ymin) * sy + static_cast<float>(area.y0));
}

void GraphicsSystem::PLOT_CLIP_ON() {
  ensureInitialised();
  if (state_.clipFlag == 0) {
    const Area& clip = panelAreas_.clipArea;
    if (onScreen()) {
      graphics_.GR_VIEW(clip.x0, clip.x1, clip.y0, clip.y1);
      moveToPosition();
    } else {
      sendClipWindow(clip, true);
    }
  }
  state_.clipFlag = 1;
}

void GraphicsSystem::PLOT_CLIP_OFF() {
  ensureInitialised();
  sendClipWindow(deviceAreas_.plotterArea, false);
  if (state_.clipFlag == 1) {
    if (onScreen()) {
      const Area& plot = deviceAreas_.plotArea;
      graphics_.GR_VIEW(plot.x0, plot.x1, plot.y0, plot.y1);
      moveToPosition();
    } else {
      PLOT_SEND();
    }
  }
  state_.clipFlag = 0;
}

void GraphicsSystem::PLOT_DRAW(float x, float y) {
  ensureInitialised();
  plotterPosition_ = {x, y};
  penTo(x, y, true);
}

void GraphicsSystem::PLOT_MOVE(float x, float y) {
  ensureInitialised();
  plotterPosition_ = {x, y};
  penTo(x, y, false);
}

void GraphicsSystem::PLOT_MOVE_BY(float dx, float dy) {
  ensureInitialised();
  PLOT_MOVE(plotterPosition_.x + dx, plotterPosition_.y + dy);
}

void GraphicsSystem::PLOT_LINE_TYPE(int32_t n) {
  ensureInitialised();
  pen_.lineType = magnitude(n);
  pen_.lineStyleIndex = lineTypeOf(pen_.lineType).styleIndex;
  graphics_.GR_LINE_STYLE(pen_.lineStyleIndex);
  if (state_.plotDevice >= 2) sendLineType(pen_.lineType);
}

void GraphicsSystem::PLOT_TEXT_SIZE(float size) {
  ensureInitialised();
  pen_.textSize = size;
}

void GraphicsSystem::PLOT_TEXT_MODE(int32_t n) {
  ensureInitialised();
  pen_.textMode = n;
}

void GraphicsSystem::setTextAngle(float degrees) {
  ensureInitialised();
  pen_.textAngle = degrees;
}

void GraphicsSystem::PLOT_SEND() {
  ensureInitialised();
  shared::Text line(plotterSettings_.commandBuffer);
  if (state_.plotDevice == 2) {
    SERIAL_SEND_LINE(plotterSettings_.channel, line);
  } else {
    device_.PRINT_LINE(line);
  }
  plotterSettings_.commandBuffer.fill(' ');
}

void GraphicsSystem::SERIAL_OPEN(int32_t channel, int32_t baudRate, int32_t dataBits, int32_t parity,
                                 int32_t stopBits, int32_t timeoutMs, int32_t& result) {
  ensureInitialised();
  result = Serial::kFailed;
  if (serial_) serial_->open(channel, baudRate, dataBits, parity, stopBits, timeoutMs, result);
}

void GraphicsSystem::SERIAL_SEND_LINE(int32_t channel, shared::Text text) {
  ensureInitialised();
  if (serial_) serial_->sendLine(channel, text);
}

// The pen goes to a world point, up or down, without touching PlotterPosition.
void GraphicsSystem::penTo(float x, float y, bool draw) {
  int32_t dx = 0, dy = 0;
  WORLD_TO_DEVICE(x, y, dx, dy);
  if (onScreen()) {
    if (draw) {
      graphics_.GR_LINE(dx, dy);
    } else {
      graphics_.GR_MOVE(dx, dy);
    }
  } else {
    PlotterCommand(plotterSettings_.commandBuffer).text(draw ? "PD" : "PU").integer(dx).integer(dy).text(";");
    PLOT_SEND();
  }
  state_.penDown = draw ? 1 : 0;
}

void GraphicsSystem::moveToPosition() {
  int32_t dx = 0, dy = 0;
  WORLD_TO_DEVICE(plotterPosition_.x, plotterPosition_.y, dx, dy);
  graphics_.GR_MOVE(dx, dy);
}

void GraphicsSystem::sendClipWindow(const Area& area, bool send) {
  PlotterCommand(plotterSettings_.commandBuffer)
      .text("IW")
      .integer(area.x0)
      .integer(area.y0)
      .integer(area.x1)
      .integer(area.y1)
      .text(";");
  if (send) PLOT_SEND();
}

void GraphicsSystem::sendLineType(int32_t n) {
  const LineType type = lineTypeOf(n);
  PlotterCommand command(plotterSettings_.commandBuffer);
  command.text("LT");
  if (type.pattern != 0) command.integer(type.pattern).real(type.patternLength, 2);
  command.text(";");
  PLOT_SEND();
}

}  // namespace plot
