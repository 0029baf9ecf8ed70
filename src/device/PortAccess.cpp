#include "device/PortAccess.h"

#include <functional>
#include <stdexcept>

#include "pc98/Bios.h"
#include "pc98/CharacterGenerator.h"
#include "pc98/Machine.h"
#include "pc98/Memory.h"

namespace device {

namespace {
uint32_t linear(int32_t segment, int32_t offset) {
  return pc98::AddressMap::linear(static_cast<uint16_t>(segment), static_cast<uint16_t>(offset));
}
}  // namespace

uint32_t linearAddressOf(const pc98::Memory& memory, const void* variable) {
  const auto* base = memory.data(0);
  const auto* bytes = static_cast<const uint8_t*>(variable);
  const std::less<const uint8_t*> before;
  if (before(bytes, base) || !before(bytes, base + pc98::AddressMap::kSize)) {
    throw std::out_of_range("variable outside the machine's memory");
  }
  return static_cast<uint32_t>(bytes - base);
}

PortAccess::PortAccess(pc98::Machine& machine) : machine_(machine) {
  for (int p = 0; p < 4; ++p) planes_[p] = machine.memory().data(pc98::AddressMap::kPlaneBase[p]);
}

void PortAccess::recoveryWait() {
  machine_.out8(kRecoveryWaitPort, 0);
}

void PortAccess::PORT_IN(int32_t port, int32_t& value) {
  value = machine_.in8(static_cast<uint16_t>(port));
  recoveryWait();
}

void PortAccess::PORT_OUT(int32_t port, int32_t value) {
  machine_.out8(static_cast<uint16_t>(port), static_cast<uint8_t>(value));
  recoveryWait();
}

void PortAccess::PORT_OUT_WORD(int32_t port, int32_t value) {
  machine_.out16(static_cast<uint16_t>(port), static_cast<uint16_t>(value));
  recoveryWait();
}

void PortAccess::PEEK_BYTE(int32_t segment, int32_t offset, int32_t& value) {
  value = machine_.memory().read8(linear(segment, offset));
}

void PortAccess::PEEK_WORD(int32_t segment, int32_t offset, int32_t& value) {
  value = machine_.memory().read16(linear(segment, offset));
}

void PortAccess::POKE_BYTE(int32_t segment, int32_t offset, int32_t value) {
  machine_.memory().write8(linear(segment, offset), static_cast<uint8_t>(value));
}

void PortAccess::POKE_WORD(int32_t segment, int32_t offset, int32_t value) {
  machine_.memory().write16(linear(segment, offset), static_cast<uint16_t>(value));
}

void PortAccess::ADDRESS_OF(const void* variable, int32_t& segment, int32_t& offset) {
  const uint32_t address = linearAddressOf(machine_.memory(), variable);
  segment = static_cast<int32_t>(address >> 4);
  offset = static_cast<int32_t>(address & 15);
}

pc98::Glyph PortAccess::fontPattern(int32_t code) {
  return machine_.bios().fontPattern(static_cast<uint16_t>(code));
}

}  // namespace device
