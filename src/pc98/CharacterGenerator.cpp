#include "pc98/CharacterGenerator.h"

namespace pc98 {

namespace {

#include "FontData.inc"

// Unpacks glyph words (first byte in the highest bits) into bytes.
template <std::size_t N>
void unpack(const uint64_t (&words)[N], uint8_t* bytes) {
  for (std::size_t w = 0; w < N; ++w) {
    for (int i = 0; i < 8; ++i) bytes[8 * w + i] = static_cast<uint8_t>(words[w] >> (56 - 8 * i));
  }
}

Glyph sized(int widthUnits, int heightUnits) {
  Glyph g;
  g.widthUnits = static_cast<uint8_t>(widthUnits);
  g.heightUnits = static_cast<uint8_t>(heightUnits);
  return g;
}

Glyph halfWidthRow(uint8_t row, uint8_t n) {
  Glyph g = sized(1, 2);
  if (row == 0x29 && n >= 0x20 && n < 0x80) unpack(kAnk16[n], g.bits.data());
  if (row == 0x2A && n >= 0x20 && n < 0x60) unpack(kAnk16[n + 0x80], g.bits.data());
  return g;
}

}  // namespace

CharacterGenerator::CharacterGenerator() {
  for (int i = 0; i < kSpecialCount; ++i) unpack(kSpecial[i], special_[i].data());
  for (int code = 0; code < 256; ++code) {
    const Glyph g = pattern(static_cast<uint16_t>(0x8000 | code));
    for (int r = 0; r < 16; ++r) singleByte_[static_cast<std::size_t>(code)][static_cast<std::size_t>(r)] = g.bits[static_cast<std::size_t>(r)];
  }
}

Glyph CharacterGenerator::pattern(uint16_t code) const {
  const uint8_t high = static_cast<uint8_t>(code >> 8);
  const uint8_t low = static_cast<uint8_t>(code);
  if (high == 0) {
    Glyph g = sized(1, 1);
    for (int i = 0; i < 8; ++i) g.bits[i] = static_cast<uint8_t>(kAnk8[low] >> (56 - 8 * i));
    return g;
  }
  if (high == 0x80) {
    Glyph g = sized(1, 2);
    unpack(kAnk16[low], g.bits.data());
    return g;
  }
  if (high >= 0x29 && high <= 0x2B) return halfWidthRow(high, low);
  Glyph g = sized(2, 2);
  if (high >= 0x21 && high <= 0x7E && low >= 0x21 && low <= 0x7E) {
    unpack(kKanji[(high - 0x21) * 94 + (low - 0x21)], g.bits.data());
  }
  return g;
}

const uint8_t* CharacterGenerator::special(int index) const {
  static constexpr std::array<uint8_t, 16> kBlank{};
  if (index < 0 || index >= kSpecialCount) return kBlank.data();
  return special_[index].data();
}

}  // namespace pc98
