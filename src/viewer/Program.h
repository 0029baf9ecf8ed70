#pragma once
// The whole program on one machine: every layer, built in calling order, each holding references
// to the layers below it. `Program(machine).viewer.run()` is the program.
#include <cstdint>

#include "device/DosAccess.h"
#include "device/Library.h"
#include "device/PortAccess.h"
#include "fileselect/FileSelect.h"
#include "graphics/Driver.h"
#include "graphics/Interface.h"
#include "hardcopy/HardCopy.h"
#include "plot/Plot.h"
#include "toolkit/Toolkit.h"
#include "viewer/Viewer.h"

namespace viewer {

struct Program {
  explicit Program(pc98::Machine& machine);
  Program(const Program&) = delete;
  Program& operator=(const Program&) = delete;

  pc98::Machine& machine;
  graphics::Driver driver;
  device::Library device;
  device::DosAccess dos;
  device::PortAccess ports;
  graphics::Interface graphics;
  plot::Plot plot;
  hardcopy::HardCopy hardCopy;
  toolkit::Toolkit toolkit;
  fileselect::FileSelect fileSelect;
  Viewer viewer;
};

}  // namespace viewer
