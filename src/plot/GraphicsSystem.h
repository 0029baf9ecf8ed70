#pragma once
// The graphics-system initialisation and the layout and coordinate records it fills; every
// screen routine of the program reads them.
#include <cstdint>

#include "plot/Records.h"
#include "shared/Text.h"

namespace device {
class Library;
}
namespace graphics {
class Interface;
}

namespace plot {

class Serial;

class GraphicsSystem {
 public:
  GraphicsSystem(device::Library& device, graphics::Interface& graphics)
      : device_(device), graphics_(graphics) {}
  // With the serial line that plotDevice 2 sends to; without one that output is dropped.
  GraphicsSystem(device::Library& device, graphics::Interface& graphics, Serial& serial)
      : device_(device), graphics_(graphics), serial_(&serial) {}
  GraphicsSystem(const GraphicsSystem&) = delete;
  GraphicsSystem& operator=(const GraphicsSystem&) = delete;

  // colour: panel text colour (|colour|, 0 gives 4); mode: band layout 1–4, negative for a white
  // work area, anything else gives 3. Runs the whole sequence on every call.
  void GRAPHICS_INIT(int32_t colour, int32_t mode);
  // What every screen routine does first: GRAPHICS_INIT (0, 0) unless plotDevice is set.
  void ensureInitialised();

  // Pen-plotter output in world coordinates (Plotter*.cpp): on the screen when plotDevice is 1,
  // to the plotter on the serial line when it is 2, else to the printer channel.
  void WORLD_TO_DEVICE(float wx, float wy, int32_t& dx, int32_t& dy);
  void PLOT_CLIP_ON();
  void PLOT_CLIP_OFF();
  void PLOT_DRAW(float x, float y);
  void PLOT_MOVE(float x, float y);
  void PLOT_MOVE_BY(float dx, float dy);
  void PLOT_LINE_TYPE(int32_t n);
  void PLOT_TEXT_SIZE(float size);
  void PLOT_TEXT_MODE(int32_t n);
  void PLOT_TEXT(shared::Text text);
  void PLOT_SEND();
  // The serial line to the plotter (Serial.h); without one, SERIAL_OPEN gives 9999 and nothing is
  // sent.
  void SERIAL_OPEN(int32_t channel, int32_t baudRate, int32_t dataBits, int32_t parity, int32_t stopBits,
                   int32_t timeoutMs, int32_t& result);
  void SERIAL_SEND_LINE(int32_t channel, shared::Text text);
  // The program's own choices, which nothing in the viewer makes: the output device and the text
  // angle in degrees.
  void selectPlotDevice(int32_t device);
  void setTextAngle(float degrees);

  const GraphicsState& graphicsState() const { return state_; }
  const ScreenLayout& screenLayout() const { return layout_; }
  const DeviceAreas& deviceAreas() const { return deviceAreas_; }
  const PanelAreas& panelAreas() const { return panelAreas_; }
  const WorldWindow& worldWindow() const { return world_; }
  const PenState& penState() const { return pen_; }
  const PlotterPosition& plotterPosition() const { return plotterPosition_; }
  const PlotterSettings& plotterSettings() const { return plotterSettings_; }

 private:
  void fillRecords(int32_t colour, int32_t mode);
  void loadPalette();
  // Clears the page and draws its bands (none in mode 4).
  void preparePage(int32_t page);
  void paintWorkArea();

  struct TextFrame;
  bool onScreen() const { return state_.plotDevice == 1; }
  void penTo(float x, float y, bool draw);
  void moveToPosition();
  void sendClipWindow(const Area& area, bool send);
  void sendLineType(int32_t n);
  TextFrame textFrame(int32_t length) const;
  void strokeCharacter(uint8_t code, int32_t position, const TextFrame& frame);

  device::Library& device_;
  graphics::Interface& graphics_;
  Serial* serial_ = nullptr;
  GraphicsState state_;
  ScreenLayout layout_;
  DeviceAreas deviceAreas_;
  PanelAreas panelAreas_;
  WorldWindow world_;
  PenState pen_;
  PlotterPosition plotterPosition_;
  PlotterSettings plotterSettings_;
};

}  // namespace plot
