#include "frontend/common/TextRows.h"

#include "pc98/Console.h"
#include "pc98/Machine.h"
#include "pc98/Memory.h"
#include "pc98/Sjis.h"

namespace frontend {

std::string textRowsUtf8(const pc98::Machine& machine, bool reversedOnly) {
  const auto& memory = machine.memory();
  std::string rows;
  for (int row = 0; row < machine.console().lines(); ++row) {
    std::string sjis;
    for (int column = 0; column < pc98::Console::kColumns; ++column) {
      const int cell = row * pc98::Console::kColumns + column;
      const uint16_t code = memory.read16(pc98::AddressMap::kTextCodes + 2 * cell);
      const uint8_t effects = memory.read8(pc98::AddressMap::kTextAttributes + 2 * cell);
      const bool shown = (effects & pc98::attribute::kShown) &&
                         (!reversedOnly || (effects & pc98::attribute::kReverse));
      if (!shown) {
        sjis += ' ';
      } else if ((code & 0xFF00) == 0) {
        sjis += static_cast<char>(code);
      } else if (!(code & 0x8000)) {
        // The left half of a two-byte character: the low byte is the JIS row less 20h, the high
        // byte the cell; the right half that follows adds nothing.
        const uint16_t jis = static_cast<uint16_t>((((code & 0x7F) + 0x20) << 8) | ((code >> 8) & 0x7F));
        const uint16_t pair = pc98::jisToSjis(jis);
        sjis += static_cast<char>(pair >> 8);
        sjis += static_cast<char>(pair & 0xFF);
      }
    }
    rows += pc98::sjisToUtf8(sjis);
    rows += '\n';
  }
  return rows;
}

}  // namespace frontend
