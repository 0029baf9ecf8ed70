#pragma once
// The 1 MiB real-mode address space. The plane windows at A800h, B000h, B800h and E000h always
// hold the drawing page; the other page waits in a back store and is swapped in when the drawing
// page changes, so every access to display memory is a plain byte access.
#include <array>
#include <cstdint>
#include <vector>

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

class Memory {
 public:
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

  Memory();

  static constexpr uint32_t linear(uint16_t segment, uint16_t offset) {
    return (static_cast<uint32_t>(segment) << 4) + offset;
  }

  uint8_t read8(uint32_t address) const { return bytes_[address & (kSize - 1)]; }
  void write8(uint32_t address, uint8_t value) { bytes_[address & (kSize - 1)] = value; }
  uint16_t read16(uint32_t address) const {
    return static_cast<uint16_t>(read8(address) | (read8(address + 1) << 8));
  }
  void write16(uint32_t address, uint16_t value) {
    write8(address, static_cast<uint8_t>(value));
    write8(address + 1, static_cast<uint8_t>(value >> 8));
  }
  // Direct access for block routines; the caller keeps within the address space.
  uint8_t* data(uint32_t address) { return bytes_.data() + (address & (kSize - 1)); }
  const uint8_t* data(uint32_t address) const { return bytes_.data() + (address & (kSize - 1)); }

  // Plane p (0 blue, 1 red, 2 green, 3 intensity) of graphics page 0 or 1.
  uint8_t* plane(int page, int p);
  const uint8_t* plane(int page, int p) const;
  int drawingPage() const { return drawingPage_; }
  void selectDrawingPage(int page);

 private:
  std::vector<uint8_t> bytes_;
  std::vector<uint8_t> backPage_;  // the page not being drawn, 4 × kPlaneWindow
  int drawingPage_ = 0;
};

}  // namespace pc98
