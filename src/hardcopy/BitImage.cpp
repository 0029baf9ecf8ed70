#include "hardcopy/BitImage.h"

#include "device/PortAccess.h"
#include "graphics/Driver.h"
#include "pc98/Bios.h"
#include "pc98/CharacterGenerator.h"
#include "pc98/Machine.h"
#include "pc98/Screen.h"

namespace hardcopy {

namespace {

constexpr std::array<uint8_t, 7> kHeader2{0x1B, 'T', '0', '4', 0x1B, 'D', 0};  // feed 4/120 inch
constexpr std::array<uint8_t, 7> kHeader8{0x1B, 'D', 0x1B, 'T', '1', '6', 0};  // feed 16/120 inch
constexpr std::array<uint8_t, 7> kImage640{0x1B, 'S', '0', '6', '4', '0', 0};

// The dot columns of a 16-row pattern, rows 0–15 as bits 0–15. A pattern narrower than the
// columns (a half-width JIS code) leaves the columns to its right blank.
template <std::size_t N>
void patternColumns(const pc98::Glyph& glyph, int32_t reverse, std::array<int32_t, N>& columns) {
  const std::size_t rowBytes = glyph.widthUnits;
  for (std::size_t c = 0; c < N; ++c) {
    int32_t word = 0;
    for (int row = 0; c / 8 < rowBytes && row < 16; ++row) {
      const uint8_t bits = glyph.bits[row * rowBytes + c / 8];
      if (bits & (0x80 >> (c % 8))) word |= 1 << row;
    }
    columns[c] = reverse != 0 ? word ^ 0xFFFF : word;
  }
}

}  // namespace

void BitImage::READ_PIXEL(int32_t x, int32_t y, int32_t& colour) const {
  colour = 0;
  if (driver_.state().displayOn == 0) return;
  const int32_t offset = pc98::kPlaneRowBytes * (pc98::kScreenHeight - 1 - y) + x / 8;
  const uint8_t mask = static_cast<uint8_t>(0x80 >> (x % 8));
  for (int plane = 0; plane < 4; ++plane) {
    if (ports_.peekPlane(plane, offset) & mask) colour += 1 << plane;
  }
}

void BitImage::ANK_GLYPH(int32_t code, int32_t reverse, AnkColumns& columns) const {
  patternColumns(ports_.fontPattern(0x8000 | (code & 0xFF)), reverse, columns);
}

void BitImage::KANJI_GLYPH(int32_t code, int32_t reverse, KanjiColumns& columns) const {
  patternColumns(ports_.fontPattern(code), reverse, columns);
}

void BitImage::PRINT_BAND_2(const Band& band) {
  printBand(kHeader2, band);
}

void BitImage::PRINT_BAND_8(const Band& band) {
  printBand(kHeader8, band);
}

void BitImage::printBand(std::span<const uint8_t> header, const Band& band) {
  machine_.bios().printerInit();
  SEND_SEQUENCE(header);
  machine_.bios().printerSend(0x0D);
  SEND_SEQUENCE(kImage640);
  for (const int32_t word : band) machine_.bios().printerSend(static_cast<uint8_t>(word));
  machine_.bios().printerSend(0x0D);
  machine_.bios().printerSend(0x0A);
}

void BitImage::SEND_SEQUENCE(std::span<const uint8_t> sequence) {
  for (const uint8_t byte : sequence) {
    if (byte == 0) return;
    machine_.bios().printerSend(byte);
  }
}

}  // namespace hardcopy
