#pragma once
// The low-level side of the hard copy: graphics pixels read back from display memory, text
// characters as printer dot columns from the character generator, and 640-column 8-dot
// bit-image lines for NEC PC-PR printers, sent byte by byte through the printer service.
#include <array>
#include <cstdint>
#include <span>

namespace pc98 {
class Machine;
}
namespace device {
class PortAccess;
}
namespace graphics {
class Driver;
}

namespace hardcopy {

constexpr int kBandColumns = 640;
// One word per printer column; bit k is the dot k rows below the band's upper edge.
using Band = std::array<int32_t, kBandColumns>;
// Glyph columns from the left: byte 0 holds pattern rows 0–7 (row r at bit r), byte 1 rows 8–15.
using AnkColumns = std::array<int32_t, 8>;
using KanjiColumns = std::array<int32_t, 16>;

class BitImage {
 public:
  BitImage(pc98::Machine& machine, device::PortAccess& ports, const graphics::Driver& driver)
      : machine_(machine), ports_(ports), driver_(driver) {}

  // x, y in interface coordinates (y upward); 0 while the graphics display is off.
  void READ_PIXEL(int32_t x, int32_t y, int32_t& colour) const;
  // The `count` (at most 16) pixel rows below interface row `top` as dot columns: bit d − 1 of
  // column x set where READ_PIXEL(x, top − d) is not 0.
  void readColumns(int32_t top, int32_t count, Band& columns) const;
  void ANK_GLYPH(int32_t code, int32_t reverse, AnkColumns& columns) const;
  void KANJI_GLYPH(int32_t code, int32_t reverse, KanjiColumns& columns) const;
  // One line of the low bytes of the band, then a feed of 2 or 8 dots.
  void PRINT_BAND_2(const Band& band);
  void PRINT_BAND_8(const Band& band);
  // Sends the bytes before the first 0 (all of them when there is none).
  void SEND_SEQUENCE(std::span<const uint8_t> sequence);

 private:
  void printBand(std::span<const uint8_t> header, const Band& band);

  // Only for the printer service: the screen is read back through the device library.
  pc98::Machine& machine_;
  device::PortAccess& ports_;
  const graphics::Driver& driver_;
};

}  // namespace hardcopy
