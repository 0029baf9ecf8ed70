#pragma once
// The request-driven drawing engine: one entry, GRAPHICS_DRIVER, taking a request code and a
// 30-byte RequestBlock. Buffers named in a block (tiles, image blocks) are far addresses
// (offset, segment) in the machine's address space.
#include <array>
#include <cstdint>

namespace pc98 {
class Machine;
}

namespace graphics {

enum RequestCode : uint16_t {
  DRV_INIT = 0,
  DRV_SCREEN = 1,
  DRV_VIEW = 2,
  DRV_NOP = 3,
  DRV_PALETTE = 4,
  DRV_CLEAR = 5,
  DRV_PSET = 6,
  DRV_LINE = 7,
  DRV_ELLIPSE = 8,
  DRV_PAINT = 9,
  DRV_TILE_PAINT = 10,
  DRV_GET = 11,
  DRV_PUT = 12,
  DRV_CHAR = 13,
  DRV_FIGURE = 14,
  DRV_FIGURE_ALIAS = 30,
};

// Packed little-endian parameter block; fields are addressed by byte offset.
struct RequestBlock {
  std::array<uint8_t, 30> bytes{};

  void set8(int offset, uint8_t v) { bytes[offset] = v; }
  void set16(int offset, int v) {
    bytes[offset] = static_cast<uint8_t>(v);
    bytes[offset + 1] = static_cast<uint8_t>(static_cast<unsigned>(v) >> 8);
  }
  // A far address: offset word first, then segment.
  void setFar(int offset, uint16_t segment, uint16_t off) {
    set16(offset, off);
    set16(offset + 2, segment);
  }
  uint8_t get8(int offset) const { return bytes[offset]; }
  uint16_t get16(int offset) const { return static_cast<uint16_t>(bytes[offset] | (bytes[offset + 1] << 8)); }
  int16_t gets16(int offset) const { return static_cast<int16_t>(get16(offset)); }
};

// The driver's device state lives here; one instance per machine, never re-entered.
class Driver {
 public:
  explicit Driver(pc98::Machine& machine);
  // Copies the block before acting; codes outside 0–14 and 30 do nothing.
  void GRAPHICS_DRIVER(uint16_t code, const RequestBlock& block);
};

}  // namespace graphics
