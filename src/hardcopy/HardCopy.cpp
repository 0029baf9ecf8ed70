#include "hardcopy/HardCopy.h"

#include <array>

#include "device/Library.h"

namespace hardcopy {

void HardCopy::HARD_COPY() {
  DUMP_SCREEN();
  device_.FLUSH_KEYS();  // keys pressed while printing do not act afterwards
  device_.BEEP(500);
  static constexpr std::array<uint8_t, 3> kEjectPage{0x0D, 0x0A, 0x0C};
  device_.SET_OUTPUT(2);
  device_.PUT(kEjectPage, 0);
  device_.SET_OUTPUT(1);
  device_.FLUSH_KEYS();
  device_.PRINTER_SETUP(0);
}

}  // namespace hardcopy
