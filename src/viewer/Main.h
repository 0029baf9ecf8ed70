#pragma once
// The program's entry on the stand-in machine: runs until the program ends (returns) or is
// stopped from outside (pc98::Halt).
namespace pc98 {
class Machine;
}

namespace viewer {

void runViewer(pc98::Machine& machine);

}  // namespace viewer
