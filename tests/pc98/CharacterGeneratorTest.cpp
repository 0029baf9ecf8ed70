#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "pc98/CharacterGenerator.h"
#include "pc98/Sjis.h"

namespace {

// Glyph lines as they stand in unifont_jp.hex.
std::vector<uint8_t> hexBytes(const std::string& digits) {
  std::vector<uint8_t> bytes;
  for (size_t i = 0; i + 1 < digits.size(); i += 2) {
    bytes.push_back(static_cast<uint8_t>(std::stoi(digits.substr(i, 2), nullptr, 16)));
  }
  return bytes;
}

std::vector<uint8_t> bitsOf(const pc98::Glyph& g) {
  const size_t size = static_cast<size_t>(g.widthUnits) * g.heightUnits * 8;
  return {g.bits.begin(), g.bits.begin() + static_cast<long>(size)};
}

TEST(CharacterGenerator, GlyphSizeFollowsTheCodeClass) {
  struct Case {
    uint16_t code;
    int width, height;
  };
  const Case cases[] = {
      {0x0041, 1, 1}, {0x00FF, 1, 1}, {0x8041, 1, 2}, {0x80B1, 1, 2}, {0x2941, 1, 2}, {0x2A31, 1, 2},
      {0x2B21, 1, 2}, {0x2422, 2, 2}, {0x7E7E, 2, 2}, {0x7F21, 2, 2}, {0x2100, 2, 2}, {0xF040, 2, 2},
  };
  const pc98::CharacterGenerator font;
  for (const Case& c : cases) {
    const pc98::Glyph g = font.pattern(c.code);
    EXPECT_EQ(g.widthUnits, c.width) << std::hex << c.code;
    EXPECT_EQ(g.heightUnits, c.height) << std::hex << c.code;
  }
}

TEST(CharacterGenerator, GlyphsAreTheFontFilesBits) {
  struct Case {
    uint16_t code;
    const char* hex;
  };
  const Case cases[] = {
      {0x8041, "0000000018242442427E424242420000"},  // A
      {0x2941, "0000000018242442427E424242420000"},  // A in the half-width JIS row
      {0x805C, "00000000412214087F087F0808080000"},  // the yen sign
      {0x80B1, "00007F01090A0A080808081010202000"},  // half-width katakana a
      {0x2A31, "00007F01090A0A080808081010202000"},
      {0x8096, "00000000000000FF0000000000000000"},                                  // horizontal line
      {0x2422, "00000100010001601F800200022003F806240A421282210222041C0800300000"},  // hiragana a
      {0x3021, "00003FFE0220022002201FFC12241224122412241FFC0220022002207FFF0000"},  // first kanji
  };
  const pc98::CharacterGenerator font;
  for (const Case& c : cases) {
    EXPECT_EQ(bitsOf(font.pattern(c.code)), hexBytes(c.hex)) << std::hex << c.code;
  }
  EXPECT_EQ(bitsOf(font.pattern(pc98::sjisToJis(0x82A0))), bitsOf(font.pattern(0x2422)));
}

// The 8 × 8 set tells every printable ASCII character from every other (rows of the 8 × 16 set
// ORed in pairs made B and 8 one glyph); the half-width katakana, which the console font lacks,
// are their 8 × 16 glyphs with the rows paired.
TEST(CharacterGenerator, EightByEightGlyphsAreDistinctAndKatakanaArePaired) {
  const pc98::CharacterGenerator font;
  std::map<std::array<uint8_t, 8>, int> seen;
  for (int n = 0x21; n <= 0x7E; ++n) {
    const pc98::Glyph g = font.pattern(static_cast<uint16_t>(n));
    std::array<uint8_t, 8> rows{};
    std::copy_n(g.bits.begin(), 8, rows.begin());
    const auto [at, fresh] = seen.emplace(rows, n);
    EXPECT_TRUE(fresh) << std::hex << n << " looks like " << at->second;
  }
  for (int n = 0xA1; n <= 0xDF; ++n) {
    const pc98::Glyph tall = font.pattern(static_cast<uint16_t>(0x8000 | n));
    const pc98::Glyph small = font.pattern(static_cast<uint16_t>(n));
    for (int row = 0; row < 8; ++row)
      ASSERT_EQ(small.bits[row], tall.bits[2 * row] | tall.bits[2 * row + 1]) << n;
  }
}

TEST(CharacterGenerator, UnassignedCodesAreBlank) {
  const pc98::CharacterGenerator font;
  for (uint16_t code : {0x0000, 0x8000, 0x2B21, 0x2A60, 0x2920, 0x227F, 0x2F21, 0x7F21, 0x2120}) {
    const pc98::Glyph g = font.pattern(code);
    EXPECT_EQ(g.bits, (std::array<uint8_t, 32>{})) << std::hex << code;
  }
}

TEST(CharacterGenerator, JisX0208IsCovered) {
  const pc98::CharacterGenerator font;
  int drawn = 0;
  for (int row = 0x30; row <= 0x4F; ++row) {  // the first level kanji
    for (int cell = 0x21; cell <= 0x7E; ++cell) {
      const pc98::Glyph g = font.pattern(static_cast<uint16_t>(row << 8 | cell));
      drawn += g.bits != std::array<uint8_t, 32>{};
    }
  }
  EXPECT_EQ(drawn, 31 * 94 + 51);  // row 4Fh ends at cell 53h
}

TEST(CharacterGenerator, SpecialTableOrder) {
  const pc98::CharacterGenerator font;
  auto specialBits = [&](int index) {
    const uint8_t* p = font.special(index);
    return std::vector<uint8_t>(p, p + 16);
  };
  auto ank = [&](int n) {
    const pc98::Glyph g = font.pattern(static_cast<uint16_t>(0x8000 | n));
    return std::vector<uint8_t>(g.bits.begin(), g.bits.begin() + 16);
  };
  EXPECT_EQ(specialBits(0), hexBytes("00000808080808080808080808080808"));  // |
  EXPECT_EQ(specialBits(1), hexBytes("00000031494600000000000000000000"));  // ~
  for (int i = 0; i < 32; ++i) {
    EXPECT_EQ(specialBits(2 + i), ank(0x80 + i)) << i;
    EXPECT_EQ(specialBits(34 + i), ank(0xE0 + i)) << i;
  }
  EXPECT_EQ(specialBits(66), std::vector<uint8_t>(16, 0));
}

}  // namespace
