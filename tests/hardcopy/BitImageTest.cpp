#include <gtest/gtest.h>

#include <random>

#include "hardcopy/BitImage.h"
#include "HardCopyRig.h"
#include "pc98/Bios.h"
#include "pc98/CharacterGenerator.h"
#include "pc98/Memory.h"

namespace {

using hardcopytest::Bytes;
using hardcopytest::Rig;

TEST(ReadPixel, ReadsTheFourPlanesBottomUp) {
  struct Case {
    int x, y;       // interface coordinates
    int screenRow;  // where the pixel is set
    int colour;
  } cases[] = {
      {0, 399, 0, 15},     // top left: bit 7 of byte 0
      {639, 0, 399, 9},    // bottom right: bit 0 of byte 31999
      {100, 200, 199, 8},  // intensity plane alone
      {7, 1, 398, 1},     {8, 1, 398, 6},
  };
  for (const Case& c : cases) {
    Rig rig;
    rig.setPixel(c.x, c.screenRow, c.colour);
    int32_t colour = -1;
    rig.hardCopy.bitImage().READ_PIXEL(c.x, c.y, colour);
    EXPECT_EQ(colour, c.colour) << c.x << "," << c.y;
    rig.hardCopy.bitImage().READ_PIXEL(c.x ^ 1, c.y, colour);
    EXPECT_EQ(colour, 0) << "neighbour of " << c.x << "," << c.y;
  }
}

TEST(ReadPixel, IsZeroWhileTheGraphicsDisplayIsOff) {
  Rig rig;
  rig.setPixel(0, 0, 15);
  rig.switchGraphicsDisplay(false);
  int32_t colour = -1;
  rig.hardCopy.bitImage().READ_PIXEL(0, 399, colour);
  EXPECT_EQ(colour, 0);
  rig.switchGraphicsDisplay(true);
  rig.hardCopy.bitImage().READ_PIXEL(0, 399, colour);
  EXPECT_EQ(colour, 15);
}

// The dot columns of a band are READ_PIXEL's, dot by dot: bands of every height at the top, the
// bottom and in between, on a screen of every colour (the intensity plane alone among them).
TEST(ReadColumns, AreTheBandsPixelsDotByDot) {
  Rig rig;
  std::mt19937 random(3);
  for (int p = 0; p < 4; ++p) {
    uint8_t* plane = rig.machine.memory().data(pc98::AddressMap::kPlaneBase[p]);
    for (int i = 0; i < 32000; ++i) plane[i] = static_cast<uint8_t>(random() & random());
  }
  for (const bool on : {true, false}) {
    rig.switchGraphicsDisplay(on);
    for (const int32_t top : {400, 399, 398, 383, 200, 17, 16, 2}) {
      for (const int32_t count : {2, 16}) {
        if (top - count < 0) continue;
        hardcopy::Band columns{};
        rig.hardCopy.bitImage().readColumns(top, count, columns);
        for (int32_t x = 0; x < 640; ++x) {
          int32_t word = 0;
          for (int32_t d = 1; d <= count; ++d) {
            int32_t colour = 0;
            rig.hardCopy.bitImage().READ_PIXEL(x, top - d, colour);
            if (colour != 0) word |= 1 << (d - 1);
          }
          ASSERT_EQ(columns[static_cast<std::size_t>(x)], word) << "top " << top << ", " << count << " rows, x " << x;
        }
      }
    }
  }
}

TEST(Glyphs, BlankIsEmptyOrSolidWhenReversed) {
  Rig rig;
  hardcopy::AnkColumns columns{};
  rig.hardCopy.bitImage().ANK_GLYPH(0x20, 0, columns);
  EXPECT_EQ(columns, hardcopy::AnkColumns{});
  rig.hardCopy.bitImage().ANK_GLYPH(0x7F20, 1, columns);  // only the low byte is the code
  hardcopy::AnkColumns solid;
  solid.fill(0xFFFF);
  EXPECT_EQ(columns, solid);
}

// Column c, bit r is pattern row r, pixel c from the left.
template <std::size_t N>
void expectColumnsOfPattern(const pc98::Glyph& pattern, const std::array<int32_t, N>& columns,
                            int32_t reverse) {
  int inked = 0;
  for (std::size_t c = 0; c < N; ++c) {
    for (int r = 0; r < 16; ++r) {
      const bool dot = pattern.bits[r * (N / 8) + c / 8] & (0x80 >> (c % 8));
      inked += dot;
      EXPECT_EQ((columns[c] >> r & 1) != 0, dot != (reverse != 0)) << "column " << c << " row " << r;
    }
    EXPECT_EQ(columns[c] >> 16, 0);
  }
  EXPECT_GT(inked, 10);  // the font is there
}

TEST(Glyphs, ColumnsAreTheGeneratorsPatternTurned) {
  Rig rig;
  for (int32_t reverse : {0, 1}) {
    hardcopy::AnkColumns ank{};
    rig.hardCopy.bitImage().ANK_GLYPH('A', reverse, ank);
    expectColumnsOfPattern(rig.machine.bios().fontPattern(0x8041), ank, reverse);
    hardcopy::KanjiColumns kanji{};
    rig.hardCopy.bitImage().KANJI_GLYPH(0x3441, reverse, kanji);  // 漢
    expectColumnsOfPattern(rig.machine.bios().fontPattern(0x3441), kanji, reverse);
  }
}

Bytes lineOf(const Bytes& header, const Bytes& image) {
  Bytes line = header;
  line.push_back(0x0D);
  for (uint8_t b : Bytes{0x1B, 'S', '0', '6', '4', '0'}) line.push_back(b);
  line.insert(line.end(), image.begin(), image.end());
  line.push_back(0x0D);
  line.push_back(0x0A);
  return line;
}

TEST(PrintBand, SendsHeaderIntroducerTheLowBytesAndLineEnd) {
  const Bytes header2{0x1B, 'T', '0', '4', 0x1B, 'D'};
  const Bytes header8{0x1B, 'D', 0x1B, 'T', '1', '6'};
  hardcopy::Band band{};
  band[0] = 0x1FF;
  band[1] = 0x0180;
  band[639] = 3;
  Bytes image(640, 0);
  image[0] = 0xFF;
  image[1] = 0x80;
  image[639] = 3;

  Rig rig;
  rig.hardCopy.bitImage().PRINT_BAND_8(band);
  EXPECT_EQ(rig.printer.bytes, lineOf(header8, image));
  rig.printer.bytes.clear();
  rig.hardCopy.bitImage().PRINT_BAND_2(hardcopy::Band{});
  EXPECT_EQ(rig.printer.bytes.size(), 655u);
  EXPECT_EQ(rig.printer.bytes, lineOf(header2, Bytes(640, 0)));
}

TEST(SendSequence, StopsAtTheZeroAndNeverPastTheEnd) {
  Rig rig;
  const uint8_t bytes[] = {0x1B, 'c', 0, '1'};
  rig.hardCopy.bitImage().SEND_SEQUENCE(bytes);
  EXPECT_EQ(rig.printer.bytes, (Bytes{0x1B, 'c'}));
  rig.hardCopy.bitImage().SEND_SEQUENCE(std::span(bytes, 2));
  EXPECT_EQ(rig.printer.bytes.size(), 4u);
}

}  // namespace
