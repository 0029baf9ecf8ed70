#include <gtest/gtest.h>

#include <memory>
#include <random>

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

// The picture drawn the plain way, as a reference for the compositor: every pixel through the
// palette, then each cell's glyph, unpacked from the character generator, laid over it.
struct PlainPicture {
  const pc98::Machine& m;
  ScreenPixels& rgb;

  static uint32_t rgbOf(bool r, bool g, bool b) { return (r ? 0xFF0000u : 0) | (g ? 0x00FF00u : 0) | (b ? 0xFFu : 0); }
  std::array<uint32_t, 16> colours() const {
    std::array<uint32_t, 16> c{};
    const auto& palette = m.palette();
    if (m.display().analog16) {
      for (int i = 0; i < 16; ++i) {
        const auto& e = palette.analog[i];
        c[i] = (17u * (e.r & 15) << 16) | (17u * (e.g & 15) << 8) | 17u * (e.b & 15);
      }
      return c;
    }
    constexpr int kFirst[4] = {3, 1, 2, 0};
    for (int port = 0; port < 4; ++port)
      for (int half = 0; half < 2; ++half) {
        const int grb = (half == 0 ? palette.digital[port] >> 4 : palette.digital[port]) & 7;
        c[kFirst[port] + 4 * half] = c[kFirst[port] + 4 * half + 8] = rgbOf(grb & 2, grb & 4, grb & 1);
      }
    return c;
  }
  std::array<uint8_t, 16> glyph(uint16_t code) const {
    std::array<uint8_t, 16> rows{};
    if ((code & 0xFF00) == 0) {
      const pc98::Glyph g = m.font().pattern(static_cast<uint16_t>(0x8000 | code));
      for (int r = 0; r < 16; ++r) rows[r] = g.bits[r];
      return rows;
    }
    const bool right = code & 0x8000;
    const pc98::Glyph g = m.font().pattern(static_cast<uint16_t>((((code & 0x7F) + 0x20) << 8) | ((code >> 8) & 0x7F)));
    for (int r = 0; r < 16; ++r) rows[r] = g.widthUnits < 2 ? (right ? 0 : g.bits[r]) : g.bits[2 * r + (right ? 1 : 0)];
    return rows;
  }
  void draw(bool blinkVisible, bool cursorShown) {
    const auto c = colours();
    for (int y = 0; y < 400; ++y)
      for (int x = 0; x < 640; ++x) {
        int index = 0;
        for (int p = 0; p < 4; ++p)
          index |= ((m.memory().plane(m.display().shownPage, p)[y * 80 + x / 8] >> (7 - x % 8)) & 1) << p;
        rgb[y * 640 + x] = m.display().graphicsOn ? c[index] : 0;
      }
    const bool twenty = m.console().lines() == 20;
    const int rows = twenty ? 20 : 25, height = twenty ? 20 : 16, top = twenty ? 2 : 0;
    const int cursor = cursorShown && m.bios().cursorVisible() ? m.bios().cursorOffset() / 2 : -1;
    for (int row = 0; row < rows; ++row)
      for (int column = 0; column < 80; ++column) {
        const uint32_t cell = pc98::AddressMap::textCell(row, column);
        const uint16_t code = m.memory().read16(pc98::AddressMap::kTextCodes + cell);
        const uint8_t e = m.memory().read8(pc98::AddressMap::kTextAttributes + cell);
        const bool here = row * 80 + column == cursor;
        const bool shown = e & pc98::attribute::kShown;
        if (!shown && !here) continue;
        const bool reverse = static_cast<bool>(e & pc98::attribute::kReverse) != here;
        const bool glyphShown = shown && (blinkVisible || !(e & pc98::attribute::kBlink));
        const auto g = glyphShown ? glyph(code) : std::array<uint8_t, 16>{};
        const uint32_t colour = rgbOf(e & pc98::attribute::kRed, e & pc98::attribute::kGreen, e & pc98::attribute::kBlue);
        for (int y = 0; y < height; ++y) {
          uint8_t bits = y >= top && y < top + 16 ? g[y - top] : 0;
          if ((e & pc98::attribute::kUnderline) && y == height - 1) bits = 0xFF;
          if (reverse) bits = static_cast<uint8_t>(~bits);
          for (int x = 0; x < 8; ++x)
            if ((bits >> (7 - x)) & 1) rgb[(row * height + y) * 640 + column * 8 + x] = colour;
        }
      }
  }
};

// Screens of random planes, palettes and cells (single-byte codes, both halves of two-byte ones,
// spaces, every attribute) in every mode, each compared whole with the plain picture.
TEST(Screen, EveryModeIsThePlainPicture) {
  std::mt19937 random(5);
  for (int mode = 0; mode < 32; ++mode) {
    Screen s;
    const bool digital = mode & 1, off = mode & 2, twenty = mode & 4, blink = mode & 8, cursor = mode & 16;
    if (digital) s.machine.out8(pc98::Display::kColourModePort, pc98::Display::kDigital8);
    for (int i = 0; i < 4; ++i) s.machine.out8(pc98::Palette::kPorts[i], static_cast<uint8_t>(random()));
    if (!digital)
      for (int entry = 0; entry < 16; ++entry) {
        s.machine.out8(pc98::Palette::kPorts[0], static_cast<uint8_t>(entry));
        for (int i = 1; i < 4; ++i) s.machine.out8(pc98::Palette::kPorts[i], static_cast<uint8_t>(random() % 16));
      }
    if (twenty) s.twentyLines();
    if (off) s.machine.out8(pc98::Display::kCommandPort, pc98::Display::kStop);
    s.machine.out8(pc98::Display::kShownPagePort, static_cast<uint8_t>(mode % 3 == 0));
    for (int page = 0; page < 2; ++page)
      for (int p = 0; p < 4; ++p)
        for (int i = 0; i < 32000; ++i) s.machine.memory().plane(page, p)[i] = static_cast<uint8_t>(random());
    constexpr uint16_t kCodes[] = {' ', 'A', 0x7C, 0xB1, 0xE0, 0x4114, 0xC114, 0x2B09, 0xAB09, 0x0123};
    for (int row = 0; row < 25; ++row)
      for (int column = 0; column < 80; ++column)
        s.cell(row, column, kCodes[random() % std::size(kCodes)], static_cast<uint8_t>(random()));
    s.machine.bios().cursorShow(true);
    s.machine.bios().cursorTo(static_cast<uint16_t>(2 * (random() % 2000)));
    auto plain = std::make_unique<ScreenPixels>();
    PlainPicture{s.machine, *plain}.draw(blink, cursor);
    pc98::composeScreen(s.machine, blink, *s.pixels, cursor);
    ASSERT_TRUE(*plain == *s.pixels) << "mode " << mode;
  }
}

}  // namespace
