#pragma once
// The COPY-key hook that every input loop calls: the whole screen, text and graphics together,
// printed as a bit image and the page ejected. The screen and the program's state are left as
// they were.
#include <cstdint>

#include "hardcopy/BitImage.h"

namespace pc98 {
class Machine;
}
namespace device {
class Library;
class PortAccess;
}  // namespace device
namespace graphics {
class Driver;
}

namespace hardcopy {

class HardCopy {
 public:
  HardCopy(pc98::Machine& machine, device::Library& device, device::PortAccess& ports,
           const graphics::Driver& driver)
      : device_(device), ports_(ports), bitImage_(machine, ports, driver) {}

  void HARD_COPY();
  // Prints every text row of the screen.
  void DUMP_SCREEN();
  // One 2-dot band: the pixel rows top − 1 and top − 2 (interface y), and the reverse cells.
  void SPACING_BAND(int32_t top, Band& band, const Band& reverse);

  BitImage& bitImage() { return bitImage_; }

 private:
  void readTextRow(int32_t row);
  void putGlyph(int32_t cell, const int32_t* columns, int32_t count, int32_t reverse);
  void printTextRow(int32_t top, bool spacing);

  device::Library& device_;
  device::PortAccess& ports_;
  BitImage bitImage_;
  // The work arrays of the text row being printed.
  Band bandColumns_{};
  Band textColumns_{};
  Band reverseColumns_{};
};

}  // namespace hardcopy
