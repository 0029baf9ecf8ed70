#pragma once
// Port and memory access primitives of the device library.
//
// Arguments are 32-bit signed integers: of a port, a segment or an offset the low 16 bits count,
// of a value written the low 8 or 16 bits. Every result is written as a full 32-bit value, zeros
// above the byte or word. Each port access is followed by a write to port 5Fh, the recovery wait.
#include <array>
#include <cstdint>

#include "pc98/Screen.h"

namespace pc98 {
class Machine;
class Memory;
struct Glyph;
}

namespace device {

// The linear address of a variable in the machine's memory; std::out_of_range when it lies
// elsewhere, since its segment and offset would name somebody else's bytes.
uint32_t linearAddressOf(const pc98::Memory& memory, const void* variable);

class PortAccess {
 public:
  static constexpr uint16_t kRecoveryWaitPort = 0x5F;

  explicit PortAccess(pc98::Machine& machine);

  void PORT_IN(int32_t port, int32_t& value);
  void PORT_OUT(int32_t port, int32_t value);
  void PORT_OUT_WORD(int32_t port, int32_t value);
  void PEEK_BYTE(int32_t segment, int32_t offset, int32_t& value);
  void PEEK_WORD(int32_t segment, int32_t offset, int32_t& value);
  void POKE_BYTE(int32_t segment, int32_t offset, int32_t value);
  void POKE_WORD(int32_t segment, int32_t offset, int32_t value);
  // Normalised: offset 0–15, segment the rest.
  void ADDRESS_OF(const void* variable, int32_t& segment, int32_t& offset);

  // For reading the screen back: the byte at offset (low 16 bits) of plane 0–3 of the drawing
  // page, and a character generator pattern (BIOS 18h, 14h). The hard copy reads every pixel so,
  // hence inline.
  uint8_t peekPlane(int plane, int32_t offset) const {
    return planes_[static_cast<std::size_t>(plane & 3)][static_cast<uint16_t>(offset)];
  }
  // The 80 bytes of screen row 0–399 of plane 0–3 of the drawing page: what peekPlane reads
  // one by one.
  const uint8_t* planeRow(int plane, int32_t row) const {
    return planes_[static_cast<std::size_t>(plane & 3)] + pc98::kPlaneRowBytes * row;
  }
  pc98::Glyph fontPattern(int32_t code);

 private:
  void recoveryWait();

  pc98::Machine& machine_;
  std::array<const uint8_t*, 4> planes_;  // the plane windows, each 64 KiB long at least
};

}  // namespace device
