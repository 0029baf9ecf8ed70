#pragma once
// Where things lie in the 1 MiB real-mode address space: text memory and its cells, the plane
// windows, the program area, and the bits of a text attribute. Apart from `Memory`, so that what
// only computes an address does not depend on how memory is held.
#include <array>
#include <cstdint>

namespace pc98 {

// The bits of a text attribute byte.
namespace attribute {
inline constexpr uint8_t kShown = 0x01;
inline constexpr uint8_t kBlink = 0x02;
inline constexpr uint8_t kReverse = 0x04;
inline constexpr uint8_t kUnderline = 0x08;
inline constexpr uint8_t kBlue = 0x20;
inline constexpr uint8_t kRed = 0x40;
inline constexpr uint8_t kGreen = 0x80;
}  // namespace attribute

struct AddressMap {
  static constexpr uint32_t kSize = 0x100000;
  // Text memory: a word a cell, 80 cells a row, codes at A000h and attributes beside them at
  // A200h, the memory switches in the attribute bytes past the last row.
  static constexpr uint16_t kTextSegment = 0xA000;
  static constexpr uint32_t kTextCodes = 0xA0000;
  static constexpr uint32_t kTextAttributes = 0xA2000;
  static constexpr int kTextColumns = 80;
  static constexpr int kTextRows = 25;
  static constexpr int kTextCellBytes = 2;
  static constexpr uint16_t kMemorySwitch1 = 0x3FE2;  // offsets in the text segment
  static constexpr uint16_t kMemorySwitch2 = 0x3FE6;
  // Byte offset of a cell in text memory, row and column from 0.
  static constexpr uint32_t textCell(int row, int column) {
    return static_cast<uint32_t>(kTextCellBytes * (row * kTextColumns + column));
  }
  static constexpr uint32_t kPlaneBytes = 32000;  // 80 bytes × 400 rows
  static constexpr uint32_t kPlaneWindow = 0x8000;
  static constexpr std::array<uint32_t, 4> kPlaneBase{0xA8000, 0xB0000, 0xB8000, 0xE0000};
  // Program storage the routines address by segment and offset (image halves, row work area).
  static constexpr uint32_t kProgramArea = 0x10000;
  static constexpr uint32_t kProgramAreaEnd = 0x90000;

  static constexpr uint32_t linear(uint16_t segment, uint16_t offset) {
    return (static_cast<uint32_t>(segment) << 4) + offset;
  }
};

}  // namespace pc98
