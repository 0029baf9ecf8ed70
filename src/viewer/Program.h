#pragma once
// The program's layers on one machine, built in calling order, each holding references to the
// layers below it. A stage holds a floor and everything under it; a test builds the stage it
// needs and so runs the program's own wiring. `Program(machine).viewer.run()` is the program.
#include "device/DosAccess.h"
#include "device/Library.h"
#include "device/PortAccess.h"
#include "fileselect/FileSelect.h"
#include "graphics/Driver.h"
#include "graphics/Interface.h"
#include "hardcopy/HardCopy.h"
#include "plot/GraphicsSystem.h"
#include "toolkit/Toolkit.h"
#include "viewer/Viewer.h"

namespace viewer {

// The graphics driver and interface, the device library and its DOS and port access.
struct DeviceLayers {
  explicit DeviceLayers(pc98::Machine& machine);
  DeviceLayers(const DeviceLayers&) = delete;
  DeviceLayers& operator=(const DeviceLayers&) = delete;

  graphics::Driver driver;
  device::Library device;
  device::DosAccess dos;
  device::PortAccess ports;
  graphics::Interface graphics;
};

// The graphics system's records and the COPY hook.
struct DrawingLayers : DeviceLayers {
  explicit DrawingLayers(pc98::Machine& machine);

  plot::GraphicsSystem plot;
  hardcopy::HardCopy hardCopy;
};

struct ToolkitLayers : DrawingLayers {
  explicit ToolkitLayers(pc98::Machine& machine);

  toolkit::Toolkit toolkit;
};

struct SelectorLayers : ToolkitLayers {
  explicit SelectorLayers(pc98::Machine& machine);

  fileselect::FileSelect fileSelect;
};

struct Program : SelectorLayers {
  explicit Program(pc98::Machine& machine);

  pc98::Machine& machine;
  Viewer viewer;
};

}  // namespace viewer
