#include <gtest/gtest.h>

#include <memory>

#include "pc98/Bios.h"
#include "pc98/CharacterGenerator.h"
#include "pc98/Console.h"
#include "pc98/Display.h"
#include "pc98/DisplayPicture.h"
#include "pc98/Machine.h"
#include "pc98/Memory.h"
#include "pc98/Palette.h"

namespace {

using pc98::ScreenPixels;

constexpr uint32_t kWhite = 0xFFFFFF;

struct Screen {
  pc98::Machine machine;
  std::unique_ptr<ScreenPixels> pixels = std::make_unique<ScreenPixels>();

  Screen() {
    machine.out8(pc98::Display::kColourModePort, pc98::Display::kAnalog16);  // analog 16 colours
    machine.out8(pc98::Display::kCommandPort, pc98::Display::kStart);
  }
  void twentyLines() { machine.console().putString("\x1B[>3h$"); }
  void cell(int row, int column, uint16_t code, uint8_t attribute) {
    const int index = row * 80 + column;
    machine.memory().write16(pc98::AddressMap::kTextCodes + 2 * index, code);
    machine.memory().write8(pc98::AddressMap::kTextAttributes + 2 * index, attribute);
  }
  void setPixel(int page, int x, int y, int colour) {
    for (int p = 0; p < 4; ++p)
      if ((colour >> p) & 1)
        machine.memory().plane(page, p)[y * pc98::kPlaneRowBytes + x / 8] |=
            static_cast<uint8_t>(0x80 >> (x % 8));
  }
  uint32_t at(int x, int y) const { return (*pixels)[y * 640 + x]; }
  const ScreenPixels& compose(bool blinkVisible = true) {
    pc98::composeScreen(machine, blinkVisible, *pixels);
    return *pixels;
  }
  // The cell's pixels as glyph bits: one byte per pixel row, 1 where the text colour shows.
  std::vector<uint8_t> cellBits(int row, int column, int height, uint32_t colour) const {
    std::vector<uint8_t> bits(height);
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < 8; ++x)
        if (at(column * 8 + x, row * height + y) == colour) bits[y] |= static_cast<uint8_t>(0x80 >> x);
    return bits;
  }
};

std::vector<uint8_t> glyphInCell(const pc98::Glyph& g, int height, int top, int byteStep = 1,
                                 int byteOffset = 0) {
  std::vector<uint8_t> rows(height);
  for (int r = 0; r < 16; ++r) rows[top + r] = g.bits[r * byteStep + byteOffset];
  return rows;
}

TEST(Screen, GraphicsThroughTheAnalogPaletteFromTheShownPage) {
  Screen s;
  s.machine.out8(pc98::Palette::kPorts[0], 5);
  s.machine.out8(pc98::Palette::kPorts[1], 2);
  s.machine.out8(pc98::Palette::kPorts[2], 1);
  s.machine.out8(pc98::Palette::kPorts[3], 15);
  s.setPixel(0, 9, 3, 5);
  s.setPixel(1, 10, 3, 5);
  s.compose();
  EXPECT_EQ(s.at(9, 3), 0x1122FFu);
  EXPECT_EQ(s.at(10, 3), 0u);
  s.machine.out8(pc98::Display::kShownPagePort, 1);
  s.compose();
  EXPECT_EQ(s.at(9, 3), 0u);
  EXPECT_EQ(s.at(10, 3), 0x1122FFu);
}

TEST(Screen, BlankWhileTheGraphicsDisplayIsOff) {
  Screen s;
  s.setPixel(0, 0, 0, 15);
  s.machine.out8(pc98::Display::kCommandPort, pc98::Display::kStop);
  s.compose();
  EXPECT_EQ(s.at(0, 0), 0u);
}

TEST(Screen, EightColourModeUsesTheDigitalPaletteAndIgnoresIntensity) {
  Screen s;
  s.machine.out8(pc98::Display::kColourModePort, pc98::Display::kDigital8);
  s.setPixel(0, 0, 0, 5);   // blue + green
  s.setPixel(0, 1, 0, 13);  // the same with intensity
  s.setPixel(0, 2, 0, 2);   // red
  s.compose();
  EXPECT_EQ(s.at(0, 0), 0x00FFFFu);
  EXPECT_EQ(s.at(1, 0), 0x00FFFFu);
  EXPECT_EQ(s.at(2, 0), 0xFF0000u);
}

TEST(Screen, TwentyLineCellsHoldTheGlyphInRowsTwoToSeventeen) {
  Screen s;
  s.twentyLines();
  s.cell(1, 2, 'A', 0xE1);  // white
  s.cell(1, 3, 'B', 0x41);  // red
  s.compose();
  const auto a = s.machine.font().pattern(0x8041);
  EXPECT_EQ(s.cellBits(1, 2, 20, kWhite), glyphInCell(a, 20, 2));
  EXPECT_EQ(s.cellBits(1, 3, 20, 0xFF0000), glyphInCell(s.machine.font().pattern(0x8042), 20, 2));
}

TEST(Screen, TwentyFiveLineCellsAreSixteenRows) {
  Screen s;
  s.cell(24, 79, 'Z', 0x81);  // green, the last cell
  s.compose();
  EXPECT_EQ(s.cellBits(24, 79, 16, 0x00FF00), glyphInCell(s.machine.font().pattern(0x805A), 16, 0));
}

TEST(Screen, EffectsReverseUnderlineSecretBlink) {
  Screen s;
  s.twentyLines();
  const auto a = s.machine.font().pattern(0x8041);
  int inkRow = 0, inkX = 0;  // a pixel of the glyph, where the graphics shows through
  for (int r = 15; r >= 0; --r)
    for (int x = 0; x < 8; ++x)
      if ((a.bits[r] >> (7 - x)) & 1) inkRow = r, inkX = x;
  s.setPixel(0, inkX, inkRow + 2, 1);
  s.cell(0, 0, 'A', 0xE5);  // reverse
  s.cell(0, 1, ' ', 0xE9);  // underline
  s.cell(0, 2, 'A', 0xE0);  // secret
  s.cell(0, 3, 'A', 0xE3);  // blink
  s.compose(false);
  auto reversed = glyphInCell(a, 20, 2);
  for (auto& row : reversed) row = static_cast<uint8_t>(~row);
  EXPECT_EQ(s.cellBits(0, 0, 20, kWhite), reversed);
  EXPECT_EQ(s.at(inkX, inkRow + 2), 0x0000FFu);
  std::vector<uint8_t> underline(20);
  underline[19] = 0xFF;
  EXPECT_EQ(s.cellBits(0, 1, 20, kWhite), underline);
  EXPECT_EQ(s.cellBits(0, 2, 20, kWhite), std::vector<uint8_t>(20));
  EXPECT_EQ(s.cellBits(0, 3, 20, kWhite), std::vector<uint8_t>(20));
  s.compose(true);
  EXPECT_EQ(s.cellBits(0, 3, 20, kWhite), glyphInCell(a, 20, 2));
}

TEST(Screen, TwoByteCharacterHalvesComeFromItsSixteenBySixteenGlyph) {
  Screen s;
  s.twentyLines();
  s.cell(5, 10, 0x4114, 0xE1);  // 漢, JIS 3441h
  s.cell(5, 11, 0xC114, 0xE1);
  s.compose();
  const auto g = s.machine.font().pattern(0x3441);
  EXPECT_EQ(s.cellBits(5, 10, 20, kWhite), glyphInCell(g, 20, 2, 2, 0));
  EXPECT_EQ(s.cellBits(5, 11, 20, kWhite), glyphInCell(g, 20, 2, 2, 1));
}

TEST(Screen, CursorIsDrawnOnlyWhenAsked) {
  Screen s;
  s.cell(1, 1, ' ', 0xE1);
  s.machine.bios().cursorShow(true);
  s.machine.bios().cursorTo(2 * 81);  // row 2, column 2
  s.compose();
  EXPECT_EQ(s.at(8, 16), 0u);
  pc98::composeScreen(s.machine, true, *s.pixels, true);
  EXPECT_EQ(s.at(8, 16), kWhite);
}

}  // namespace
