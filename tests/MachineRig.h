#pragma once
// A machine and the host it reports to, held ahead of the program's layers that a rig builds
// on it (viewer/Program.h): the layers are made after the machine and gone before it. Beside it,
// the rigs' reach into machine memory, out of line (MachineRig.cpp), so that a rig header
// does not make every test depend on how memory is held.
#include <cstdint>

#include "pc98/Host.h"
#include "pc98/Machine.h"

namespace testrig {

template <class HostType>
struct MachineWith {
  explicit MachineWith(const pc98::MachineConfig& config = {}) : machine(config) { machine.setHost(&host); }

  HostType host;
  pc98::Machine machine;
};

uint8_t readByte(const pc98::Machine& machine, uint32_t address);
uint16_t readWord(const pc98::Machine& machine, uint32_t address);
void writeByte(pc98::Machine& machine, uint32_t address, uint8_t value);
void writeWord(pc98::Machine& machine, uint32_t address, uint16_t value);
// The bytes from a linear address on.
uint8_t* bytesAt(pc98::Machine& machine, uint32_t address);
// Plane 0–3 of graphics page 0 or 1, and the page being drawn.
uint8_t* plane(pc98::Machine& machine, int page, int p);
const uint8_t* plane(const pc98::Machine& machine, int page, int p);
int drawingPage(const pc98::Machine& machine);

}  // namespace testrig
