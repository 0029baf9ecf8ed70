#include <algorithm>

#include "device/Library.h"
#include "device/PortAccess.h"
#include "hardcopy/HardCopy.h"
#include "pc98/AddressMap.h"

namespace hardcopy {

namespace {

using pc98::AddressMap;
constexpr int32_t kTextSegment = AddressMap::kTextSegment;
constexpr int32_t kAttributeOffset = AddressMap::kTextAttributes - AddressMap::kTextCodes;
constexpr int32_t kRowBytes = AddressMap::textCell(1, 0);
constexpr int32_t kReverseBit = pc98::attribute::kReverse;
constexpr int32_t kColumns = AddressMap::kTextColumns;

}  // namespace

void HardCopy::DUMP_SCREEN() {
  int32_t lines = 0;
  device_.GET_LINES(lines);
  const int32_t rowHeight = lines == 20 ? 20 : 16;
  device_.PRINTER_SETUP(0);
  for (int32_t row = 1; row <= lines; ++row) {
    readTextRow(row);
    printTextRow(400 - (row - 1) * rowHeight, lines == 20);
  }
}

// Every row is read from its own first cell, so a character cut off at column 80 cannot shift
// the rows below it. Such a character prints its left half in column 80; a right half met on
// its own (the first cell of the next row, say) prints in its one cell, as the display shows it.
void HardCopy::readTextRow(int32_t row) {
  textColumns_.fill(0);
  reverseColumns_.fill(0);
  int32_t c = (row - 1) * kRowBytes;
  int32_t a = kAttributeOffset + c;
  for (int32_t k = 0; k < kColumns;) {
    int32_t lo = 0, hi = 0, attribute = 0;
    ports_.PEEK_BYTE(kTextSegment, c, lo);
    ports_.PEEK_BYTE(kTextSegment, c + 1, hi);
    ports_.PEEK_BYTE(kTextSegment, a, attribute);
    const int32_t reverse = (attribute & kReverseBit) != 0 ? 1 : 0;
    if (hi == 0) {
      AnkColumns glyph{};
      bitImage_.ANK_GLYPH(lo, reverse, glyph);
      putGlyph(k, glyph.data(), 8, reverse);
      c += 2, a += 2, k += 1;
    } else if ((hi & 0x80) != 0) {
      KanjiColumns glyph{};
      bitImage_.KANJI_GLYPH((lo + 0x20) * 256 + (hi & 0x7F), reverse, glyph);
      putGlyph(k, glyph.data() + 8, 8, reverse);
      c += 2, a += 2, k += 1;
    } else {
      KanjiColumns glyph{};
      bitImage_.KANJI_GLYPH((lo + 0x20) * 256 + hi, reverse, glyph);
      putGlyph(k, glyph.data(), std::min(16, 8 * (kColumns - k)), reverse);
      c += 4, a += 4, k += 2;
    }
  }
}

void HardCopy::putGlyph(int32_t cell, const int32_t* columns, int32_t count, int32_t reverse) {
  for (int32_t i = 0; i < count; ++i) {
    textColumns_[8 * cell + i] = columns[i];
    if (reverse != 0) reverseColumns_[8 * cell + i] = 3;
  }
}

// top: interface y of the text row's upper edge. With 20-dot rows the glyph's 16 dots lie
// between two 2-dot spacing bands.
void HardCopy::printTextRow(int32_t top, bool spacing) {
  if (spacing) {
    SPACING_BAND(top, bandColumns_, reverseColumns_);
    top -= 2;
  }
  bitImage_.readColumns(top, 16, bandColumns_);
  for (int32_t j = 0; j < kBandColumns; ++j) bandColumns_[j] |= textColumns_[j];
  bitImage_.PRINT_BAND_8(bandColumns_);
  for (int32_t& word : bandColumns_) word /= 256;
  bitImage_.PRINT_BAND_8(bandColumns_);
  if (spacing) SPACING_BAND(top - 16, bandColumns_, reverseColumns_);
}

void HardCopy::SPACING_BAND(int32_t top, Band& band, const Band& reverse) {
  bitImage_.readColumns(top, 2, band);
  for (int32_t j = 0; j < kBandColumns; ++j) band[j] |= reverse[j];
  bitImage_.PRINT_BAND_2(band);
}

}  // namespace hardcopy
