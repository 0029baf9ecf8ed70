#pragma once
// The graphics-system initialisation and the layout and coordinate records it fills; every
// screen routine of the program reads them.
#include <cstdint>

#include "plot/Records.h"

namespace device {
class Library;
}
namespace graphics {
class Interface;
}

namespace plot {

class Plot {
 public:
  Plot(device::Library& device, graphics::Interface& graphics) : device_(device), graphics_(graphics) {}
  Plot(const Plot&) = delete;
  Plot& operator=(const Plot&) = delete;

  // colour: panel text colour (|colour|, 0 gives 4); mode: band layout 1–4, negative for a white
  // work area, anything else gives 3. Runs the whole sequence on every call.
  void GRAPHICS_INIT(int32_t colour, int32_t mode);
  // What every screen routine does first: GRAPHICS_INIT (0, 0) unless plotDevice is set.
  void ensureInitialised();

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
  void drawBands(int32_t page);
  void paintWorkArea();

  device::Library& device_;
  graphics::Interface& graphics_;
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
