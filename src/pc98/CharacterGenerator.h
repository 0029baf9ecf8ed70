#pragma once
// The font ROM: 8 × 8 glyphs (code 00nnh), 8 × 16 half-width glyphs (80nnh), 16 × 16 JIS X 0208
// glyphs (JIS code), each with its size in 8-pixel units, and the 66 special half-width glyphs.
//
// JIS rows 29h–2Bh are the half-width rows of the kanji ROM: 29nnh holds the half-width
// character nn (20h–7Fh), 2Annh the half-width katakana nn + 80h (2A20h–2A5Fh); every other cell
// of those rows, 2B21h among them, is a blank 8 × 16 glyph.
#include <array>
#include <cstdint>

namespace pc98 {

struct Glyph {
  uint8_t widthUnits = 0;   // 1 or 2
  uint8_t heightUnits = 0;  // 1 or 2
  // Rows top to bottom; a 16-pixel row is two bytes, left byte first.
  std::array<uint8_t, 32> bits{};
};

class CharacterGenerator {
 public:
  static constexpr int kSpecialCount = 66;

  CharacterGenerator();
  // Keyboard/CRT BIOS 14h: the pattern of a code. Unknown codes give a blank glyph of the
  // code's size.
  Glyph pattern(uint16_t code) const;
  // The special half-width glyphs in the order 7Ch, 7Eh, 80h–9Fh, E0h–FFh: 16 bytes each. Their
  // 7Ch and 7Eh are the ASCII bar and tilde; the others are the 8 × 16 glyphs of their codes.
  const uint8_t* special(int index) const;
  // The 16 rows of the 8 × 16 glyph of single-byte code `code` (pattern(0x8000 | code)), kept
  // unpacked for the display, which draws them every frame.
  const std::array<uint8_t, 16>& singleByteRows(uint8_t code) const { return singleByte_[code]; }

 private:
  std::array<std::array<uint8_t, 16>, kSpecialCount> special_{};
  std::array<std::array<uint8_t, 16>, 256> singleByte_{};
};

}  // namespace pc98
