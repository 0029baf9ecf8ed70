#include <cstdlib>

#include "device/Library.h"
#include "graphics/Interface.h"
#include "plot/GraphicsSystem.h"

namespace plot {
namespace {

constexpr int32_t kSolidStyle = 10;
constexpr int32_t kDottedStyle = 0;
constexpr int32_t kBandRightEdge = 638;

int32_t magnitude(int32_t v) {
  return static_cast<int32_t>(std::llabs(static_cast<int64_t>(v)));
}

}  // namespace

void GraphicsSystem::ensureInitialised() {
  if (state_.plotDevice == 0) GRAPHICS_INIT(0, 0);
}

void GraphicsSystem::GRAPHICS_INIT(int32_t colour, int32_t mode) {
  device_.DEVICE_INIT(20);
  fillRecords(colour, mode);
  device_.SET_WINDOW(layout_.workTopRow, layout_.workBottomRow, layout_.workLeftColumn,
                     layout_.workRightColumn);
  loadPalette();
  graphics_.GR_CLEAR(3);
  device_.CURSOR_VISIBLE(0);
  // Both pages are cleared in every mode, mode 4 too, though it draws no bands.
  preparePage(1);
  preparePage(2);
  graphics_.GR_SCREEN(1, 1);
  graphics_.GR_LINE_STYLE(pen_.lineStyleIndex);
  if (state_.layoutMode < 0) paintWorkArea();
  graphics_.GR_COLOR(pen_.penColour);
  const Area& plot = deviceAreas_.plotArea;
  graphics_.GR_VIEW(plot.x0, plot.x1, plot.y0, plot.y1);
  state_.plotDevice = 1;
}

void GraphicsSystem::fillRecords(int32_t colour, int32_t mode) {
  int32_t layoutMode = mode;
  if (magnitude(layoutMode) < 1 || magnitude(layoutMode) >= 5) layoutMode = 3;
  int32_t panelColour = magnitude(colour);
  if (panelColour == 0) panelColour = 4;

  layout_ = {.workLeftColumn = 1,
             .workRightColumn = 60,
             .workTopRow = 2,
             .workBottomRow = 18,
             .rowHeight = 20,
             .columnWidth = 8,
             .panelLeftColumn = 63,
             .panelRightColumn = 79,
             .panelColour = panelColour};
  state_.layoutMode = layoutMode;
  state_.unitScale = 1;
  state_.pageFlag = 1;
  state_.clipFlag = 1;
  state_.penDown = 0;
  pen_ = {.penNumber = 1,
          .penColour = layoutMode < 0 ? 0 : 15,
          .lineType = 1,
          .lineStyleIndex = kSolidStyle,
          .textSize = 3.0f,
          .textAngle = 0.0f,
          .textMode = 2};
  deviceAreas_ = {.plotArea = {0, 486, 39, 379}, .plotterArea = {0, 10000, 0, 7200}};
  const Area& plot = deviceAreas_.plotArea;
  panelAreas_ = {.clipArea = plot, .panelArea = {plot.x1 + 3, 636, plot.y0, plot.y1}};
  plotterPosition_ = {};
  plotterSettings_ =
      PlotterSettings{.channel = 1, .baudRate = 2400, .dataBits = 8, .stopBits = 1, .parity = 0};
  plotterSettings_.commandBuffer.fill(' ');

  state_.aspectRatio = static_cast<float>(plot.x1 - plot.x0) / static_cast<float>(plot.y1 - plot.y0);
  WorldRect window{0.0f, 100.0f * state_.aspectRatio, 0.0f, 100.0f};
  world_ = {.defaultWindow = window, .currentWindow = window};
}

void GraphicsSystem::loadPalette() {
  struct Entry {
    int32_t index, red, green, blue;
  };
  static constexpr Entry kEntries[] = {{15, 15, 15, 15}, {9, 0, 0, 12},   {10, 12, 0, 0}, {11, 12, 0, 12},
                                       {12, 0, 11, 0},   {13, 0, 11, 11}, {14, 11, 11, 0}};
  for (const Entry& e : kEntries) graphics_.GR_PALETTE(e.index, e.red, e.green, e.blue);
}

// The upper band lies over text row 1, the lower one between the work area and the hint row.
void GraphicsSystem::preparePage(int32_t page) {
  const Area& plot = deviceAreas_.plotArea;
  int32_t x0 = plot.x0;
  int32_t xe = magnitude(state_.layoutMode) == 3 ? plot.x1 : kBandRightEdge;
  graphics_.GR_SCREEN(page, 0);
  graphics_.GR_CLEAR(3);
  if (magnitude(state_.layoutMode) == 4) return;
  if (magnitude(state_.layoutMode) != 1) {
    graphics_.GR_BOX_PATTERN(x0 - 1, xe + 1, 379, 400, 0, 2, 1, 1, 1, 0);
    graphics_.GR_BOX_PATTERN(x0 - 1, xe + 1, 19, 39, 0, 2, 1, 1, 1, 0);
    return;
  }
  graphics_.GR_COLOR(15);
  auto stripe = [&](int32_t y) {
    graphics_.GR_LINE_STYLE(kDottedStyle);
    graphics_.GR_MOVE(x0, y);
    graphics_.GR_LINE(xe, y);
  };
  for (int32_t y = plot.y1 + 1; y <= plot.y1 + layout_.rowHeight; ++y) stripe(y);
  for (int32_t y = layout_.rowHeight; y <= plot.y0 - 1; ++y) stripe(y);
}

void GraphicsSystem::paintWorkArea() {
  const Area& plot = deviceAreas_.plotArea;
  graphics_.GR_COLOR(15);
  graphics_.GR_BOX_FILL(plot.x0, plot.x1, plot.y0, plot.y1);
  if (magnitude(state_.layoutMode) <= 2) {
    graphics_.GR_MOVE(kBandRightEdge, plot.y0);
    graphics_.GR_LINE(kBandRightEdge, plot.y1);
  }
}

}  // namespace plot
