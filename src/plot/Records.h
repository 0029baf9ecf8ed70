#pragma once
// The layout and coordinate records that the graphics-system initialisation fills and every screen
// routine reads. All zero until the first GRAPHICS_INIT.
#include <array>
#include <cstdint>

namespace plot {

// A rectangle in graphics-interface coordinates (y up) or plotter units.
struct Area {
  int32_t x0 = 0, x1 = 0, y0 = 0, y1 = 0;
};

struct GraphicsState {
  int32_t layoutMode = 0;  // 1 stripes, 2 checkerboard, 3 checkerboard over the work area, 4 none
  int32_t plotDevice = 0;  // 0 not initialised, 1 screen, 2 plotter on the serial line
  int32_t unitScale = 0;
  int32_t pageFlag = 0;  // 1: page 1 is drawn on and shown
  int32_t clipFlag = 0;  // 1: views are restored to clipArea, 0: to plotArea
  int32_t penDown = 0;
  float aspectRatio = 0.0f;
};

// Rows and columns of the 20-line text screen.
struct ScreenLayout {
  int32_t workLeftColumn = 0, workRightColumn = 0;
  int32_t workTopRow = 0, workBottomRow = 0;
  int32_t rowHeight = 0, columnWidth = 0;
  int32_t panelLeftColumn = 0, panelRightColumn = 0;
  int32_t panelColour = 0;
};

struct DeviceAreas {
  Area plotArea;     // the work area on the graphics screen
  Area plotterArea;  // plotter units
};

struct PanelAreas {
  Area clipArea;
  Area panelArea;  // graphics behind the right-hand panel
};

struct WorldRect {
  float xmin = 0.0f, xmax = 0.0f, ymin = 0.0f, ymax = 0.0f;
};

struct WorldWindow {
  WorldRect defaultWindow;
  WorldRect currentWindow;
};

struct PenState {
  int32_t penNumber = 0;
  int32_t penColour = 0;
  int32_t lineType = 0;
  int32_t lineStyleIndex = 0;
  float textSize = 0.0f;
  float textAngle = 0.0f;
  int32_t textMode = 0;
};

struct PlotterPosition {
  float x = 0.0f, y = 0.0f;
};

struct PlotterSettings {
  static constexpr std::size_t kCommandBytes = 50;
  int32_t channel = 0;
  int32_t baudRate = 0;
  int32_t dataBits = 0;
  int32_t stopBits = 0;
  int32_t parity = 0;
  std::array<uint8_t, kCommandBytes> commandBuffer{};
};

}  // namespace plot
