#pragma once
// The 1 MiB real-mode address space. The plane windows at A800h, B000h, B800h and E000h always
// hold the drawing page; the other page waits in a back store and is swapped in when the drawing
// page changes, so every access to display memory is a plain byte access.
#include <cstdint>
#include <vector>

#include "pc98/AddressMap.h"

namespace pc98 {

class Memory {
 public:
  Memory();

  uint8_t read8(uint32_t address) const { return bytes_[address & (AddressMap::kSize - 1)]; }
  void write8(uint32_t address, uint8_t value) { bytes_[address & (AddressMap::kSize - 1)] = value; }
  uint16_t read16(uint32_t address) const {
    return static_cast<uint16_t>(read8(address) | (read8(address + 1) << 8));
  }
  void write16(uint32_t address, uint16_t value) {
    write8(address, static_cast<uint8_t>(value));
    write8(address + 1, static_cast<uint8_t>(value >> 8));
  }
  // Direct access for block routines; the caller keeps within the address space.
  uint8_t* data(uint32_t address) { return bytes_.data() + (address & (AddressMap::kSize - 1)); }
  const uint8_t* data(uint32_t address) const { return bytes_.data() + (address & (AddressMap::kSize - 1)); }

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
