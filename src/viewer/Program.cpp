#include "viewer/Program.h"

#include "viewer/MemoryMap.h"

namespace viewer {

DeviceLayers::DeviceLayers(pc98::Machine& m)
    : driver(m),
      device(m, driver),
      dos(m),
      ports(m),
      graphics(m, driver,
               {device.mousePresentFlag(),
                {device::Library::kCrossCursorSegment, device::Library::kCrossCursorOffset},
                {kTileBufferSegment, 0}}) {}

DrawingLayers::DrawingLayers(pc98::Machine& m)
    : DeviceLayers(m), plot(device, graphics), hardCopy(m, device, ports, driver) {}

ToolkitLayers::ToolkitLayers(pc98::Machine& m)
    : DrawingLayers(m), toolkit(plot, device, graphics, hardCopy) {}

SelectorLayers::SelectorLayers(pc98::Machine& m)
    : ToolkitLayers(m), fileSelect(dos, plot, device, graphics, toolkit) {}

Program::Program(pc98::Machine& m)
    : SelectorLayers(m),
      machine(m),
      viewer({m, device, dos, ports, graphics, plot, toolkit, fileSelect, hardCopy}) {}

}  // namespace viewer
