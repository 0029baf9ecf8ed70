#include "pc98/TextCell.h"

#include "pc98/Console.h"
#include "pc98/Machine.h"
#include "pc98/Memory.h"
#include "pc98/Sjis.h"

namespace pc98 {

std::string textRowsUtf8(const Machine& machine, bool reversedOnly) {
  const auto& memory = machine.memory();
  std::string rows;
  for (int row = 0; row < machine.console().lines(); ++row) {
    std::string sjis;
    for (int column = 0; column < AddressMap::kTextColumns; ++column) {
      const uint32_t cell = AddressMap::textCell(row, column);
      const TextCell text = decodeTextCell(memory.read16(AddressMap::kTextCodes + cell));
      const uint8_t effects = memory.read8(AddressMap::kTextAttributes + cell);
      if (!(effects & attribute::kShown) || (reversedOnly && !(effects & attribute::kReverse))) {
        sjis += ' ';
      } else if (text.kind == TextCell::Kind::OneByte) {
        sjis += static_cast<char>(text.code);
      } else if (text.kind == TextCell::Kind::LeftHalf) {
        // The right half that follows adds nothing.
        const uint16_t pair = jisToSjis(text.code);
        sjis += static_cast<char>(pair >> 8);
        sjis += static_cast<char>(pair & 0xFF);
      }
    }
    rows += sjisToUtf8(sjis);
    rows += '\n';
  }
  return rows;
}

}  // namespace pc98
