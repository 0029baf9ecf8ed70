#pragma once
// A machine and the host it reports to, held ahead of the program's layers that a fixture builds
// on it (viewer/Program.h): the layers are made after the machine and gone before it.
#include "pc98/Machine.h"

namespace testrig {

template <class HostType>
struct MachineWith {
  explicit MachineWith(const pc98::MachineConfig& config = {}) : machine(config) { machine.setHost(&host); }

  HostType host;
  pc98::Machine machine;
};

}  // namespace testrig
