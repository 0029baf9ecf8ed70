#include "MachineRig.h"

#include "pc98/Memory.h"

namespace testrig {

uint8_t readByte(const pc98::Machine& machine, uint32_t address) { return machine.memory().read8(address); }
uint16_t readWord(const pc98::Machine& machine, uint32_t address) { return machine.memory().read16(address); }
void writeByte(pc98::Machine& machine, uint32_t address, uint8_t value) {
  machine.memory().write8(address, value);
}
void writeWord(pc98::Machine& machine, uint32_t address, uint16_t value) {
  machine.memory().write16(address, value);
}
uint8_t* bytesAt(pc98::Machine& machine, uint32_t address) { return machine.memory().data(address); }
uint8_t* plane(pc98::Machine& machine, int page, int p) { return machine.memory().plane(page, p); }
const uint8_t* plane(const pc98::Machine& machine, int page, int p) { return machine.memory().plane(page, p); }
int drawingPage(const pc98::Machine& machine) { return machine.memory().drawingPage(); }

}  // namespace testrig
