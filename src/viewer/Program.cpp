#include "viewer/Program.h"

#include "viewer/MemoryMap.h"

namespace viewer {

Program::Program(pc98::Machine& m)
    : machine(m),
      driver(m),
      device(m, driver),
      dos(m),
      ports(m),
      graphics(m, driver,
               {device.mousePresentFlag(),
                {device::Library::kCrossCursorSegment, device::Library::kCrossCursorOffset},
                {kTileBufferSegment, 0}}),
      plot(device, graphics),
      hardCopy(m, device, ports, driver),
      toolkit(plot, device, graphics, hardCopy),
      fileSelect(m, plot, device, graphics, toolkit),
      viewer({m, device, dos, ports, graphics, plot, toolkit, fileSelect, hardCopy}) {}

}  // namespace viewer
