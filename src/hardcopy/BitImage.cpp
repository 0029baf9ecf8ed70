#include "hardcopy/BitImage.h"

#include <array>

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

// Byte b spread over eight bytes, its leftmost pixel (bit 7) in the lowest.
struct BitSpread {
  std::array<uint64_t, 256> table{};
  constexpr BitSpread() {
    for (int b = 0; b < 256; ++b)
      for (int x = 0; x < 8; ++x)
        if ((b >> (7 - x)) & 1) table[static_cast<std::size_t>(b)] |= uint64_t{1} << (8 * x);
  }
};
constexpr BitSpread kSpread;

// Turns eight columns of 16 rows: row r of the group's byte column in bit r of each column's word.
template <typename Row>
void turnColumns(Row rowByte, int32_t* words) {
  uint64_t low = 0, high = 0;
  for (int r = 0; r < 8; ++r) low |= kSpread.table[rowByte(r)] << r;
  for (int r = 8; r < 16; ++r) high |= kSpread.table[rowByte(r)] << (r - 8);
  for (int x = 0; x < 8; ++x) words[x] = static_cast<int32_t>(((low >> (8 * x)) & 0xFF) | ((high >> (8 * x)) & 0xFF) << 8);
}

// The dot columns of a 16-row pattern, rows 0–15 as bits 0–15. A pattern narrower than the
// columns (a half-width JIS code) leaves the columns to its right blank.
template <std::size_t N>
void patternColumns(const pc98::Glyph& glyph, int32_t reverse, std::array<int32_t, N>& columns) {
  const std::size_t rowBytes = glyph.widthUnits;
  columns.fill(0);
  for (std::size_t g = 0; g < N / 8 && g < rowBytes; ++g)
    turnColumns([&](int r) { return glyph.bits[static_cast<std::size_t>(r) * rowBytes + g]; }, columns.data() + 8 * g);
  if (reverse != 0)
    for (int32_t& word : columns) word ^= 0xFFFF;
}

}  // namespace

void BitImage::readColumns(int32_t top, int32_t count, Band& columns) const {
  columns.fill(0);
  if (driver_.state().displayOn == 0 || count <= 0) return;
  const int32_t firstRow = pc98::kScreenHeight - top;  // the screen row of interface row top − 1
  if (count > 16 || firstRow < 0 || firstRow + count > pc98::kScreenHeight) {
    for (int32_t x = 0; x < kBandColumns; ++x)
      for (int32_t d = 1; d <= count; ++d) {
        int32_t colour = 0;
        READ_PIXEL(x, top - d, colour);
        if (colour != 0) columns[static_cast<std::size_t>(x)] |= 1 << (d - 1);
      }
    return;
  }
  // A dot is printed where any plane has the pixel: the planes OR-ed a byte at a time, then each
  // byte's eight columns gathered, rows 0–7 and 8–15 as one 8 × 8 transpose each.
  std::array<std::array<const uint8_t*, 4>, 16> rows{};
  for (int32_t d = 0; d < count; ++d)
    for (int p = 0; p < 4; ++p) rows[static_cast<std::size_t>(d)][static_cast<std::size_t>(p)] = ports_.planeRow(p, firstRow + d);
  for (int i = 0; i < pc98::kPlaneRowBytes; ++i) {
    uint64_t low = 0, high = 0;
    for (int32_t d = 0; d < count; ++d) {
      const auto& r = rows[static_cast<std::size_t>(d)];
      const uint64_t spread = kSpread.table[r[0][i] | r[1][i] | r[2][i] | r[3][i]];
      if (d < 8)
        low |= spread << d;
      else
        high |= spread << (d - 8);
    }
    for (int x = 0; x < 8; ++x)
      columns[static_cast<std::size_t>(8 * i + x)] =
          static_cast<int32_t>(((low >> (8 * x)) & 0xFF) | ((high >> (8 * x)) & 0xFF) << 8);
  }
}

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
