#include "pc98/CharacterGenerator.h"

namespace pc98 {

// Placeholder until the converted font lands: sizes right, shapes blank.
Glyph CharacterGenerator::pattern(uint16_t code) const {
  Glyph g;
  const uint8_t high = static_cast<uint8_t>(code >> 8);
  if (high == 0) {
    g.widthUnits = 1;
    g.heightUnits = 1;
  } else if (high == 0x80 || (high >= 0x29 && high <= 0x2B)) {
    g.widthUnits = 1;
    g.heightUnits = 2;
  } else {
    g.widthUnits = 2;
    g.heightUnits = 2;
  }
  return g;
}

const uint8_t* CharacterGenerator::special(int) const {
  static const std::array<uint8_t, 16> blank{};
  return blank.data();
}

}  // namespace pc98
