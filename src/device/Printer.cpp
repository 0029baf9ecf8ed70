#include <array>

#include "device/Arguments.h"
#include "device/Library.h"
#include "pc98/Bios.h"
#include "pc98/Machine.h"
#include "pc98/Sjis.h"

namespace device {

// Each two-byte character goes out as its JIS code between the printer's kanji-mode sequences.
void Library::printText(shared::Text text, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) {
    uint8_t byte = text[i];
    if (byte == 0) byte = ' ';
    if (!pc98::isSjisLead(byte)) {
      machine_.bios().printerSend(byte);
    } else if (i + 1 == count) {
      machine_.bios().printerSend(' ');  // no trail byte inside the text
    } else {
      const uint16_t jis = pc98::sjisToJis(static_cast<uint16_t>(byte << 8 | text[++i]));
      const std::array<uint8_t, 10> framed{
          0x1C, 0x42, 0x1B, 0x4B, static_cast<uint8_t>(jis >> 8), static_cast<uint8_t>(jis),
          0x1B, 0x48, 0x1C, 0x41};
      for (const uint8_t b : framed) machine_.bios().printerSend(b);
    }
  }
}

void Library::PRINT_LINE(shared::Text text) {
  printText(text, static_cast<std::size_t>(LEN_TRIM(text)));
  machine_.bios().printerSend(0x0D);
}

void Library::PRINTER_SETUP(int32_t flag) {
  static constexpr std::array<uint8_t, 5> kTextMode{0x1B, 0x63, 0x31, 0x1C, 0x42};
  static constexpr std::array<uint8_t, 6> kResetAndFeed{0x1B, 0x40, 0x1C, 0x53, 0x00, 0x0C};
  machine_.bios().printerInit();
  if (low8(flag) == 0) {
    for (const uint8_t b : kTextMode) machine_.bios().printerSend(b);
  } else {
    for (const uint8_t b : kResetAndFeed) machine_.bios().printerSend(b);
  }
}

}  // namespace device
