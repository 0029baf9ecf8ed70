/*
 * Sends block capture, block write and character requests to the driver and checks the status
 * byte, the buffer in memory and the pixels on the screen. A colour capture leaves a width word, a
 * height word and then, row by row, the bytes of planes 0 to 3 at kBuffer. A write reads its image
 * from the same place, so a test either captures first or stores the image by hand. Coordinates
 * count from the top left, with both ends of a range included.
 */
#include <gtest/gtest.h>

#include "GraphicsRig.h"
#include "pc98/Bios.h"
#include "pc98/CharacterGenerator.h"
#include "pc98/Memory.h"

namespace graphics::test {
namespace {

void get(Rig& rig, int x1, int y1, int x2, int y2, int length, FarAddress at = kBuffer) {
  rig.send16(DRV_GET, {{0, x1}, {2, y1}, {4, x2}, {6, y2}, {8, at.offset}, {10, at.segment}, {12, length}});
}

// The request carries no width or height: they are the first two words of the buffer, which must
// be filled before this is called.
void put(Rig& rig, int x, int y, int length, int mode, int colourSwitch = 0, int f = 0, int b = 0) {
  rig.send16(DRV_PUT, {{0, x}, {2, y}, {4, kBuffer.offset}, {6, kBuffer.segment}, {8, length}},
             {{10, mode}, {11, colourSwitch}, {12, f}, {13, b}});
}

void character(Rig& rig, int x, int y, int code, int mode = 0, int f = 7, int b = 0) {
  rig.send16(DRV_CHAR, {{0, x}, {2, y}, {4, code}}, {{6, mode}, {7, 1}, {8, f}, {9, b}});
}

uint8_t bufferByte(const Rig& rig, int i) {
  return rig.machine.memory().read8(kBuffer.linear() + i);
}

void drawCross(Rig& rig) {
  rig.send16(DRV_LINE, {{0, 10}, {2, 18}, {4, 26}, {6, 18}}, {{8, 7}});
  rig.send16(DRV_LINE, {{0, 18}, {2, 10}, {4, 18}, {6, 26}}, {{8, 7}});
}

// A 17-pixel row takes 3 bytes per plane and so 12 bytes in four planes; 17 rows make 204, and the
// two size words bring the total to 208. A length of 207 is one byte short.
TEST(Get, SeventeenSquareNeedsTwoHundredAndEightBytes) {
  Rig rig;
  drawCross(rig);
  get(rig, 10, 10, 26, 26, 207);
  EXPECT_EQ(rig.status(), kRefused);
  // Still 0, so the length is checked before the width word, 17, is stored.
  EXPECT_EQ(bufferByte(rig, 0), 0);
  get(rig, 10, 10, 26, 26, 250);
  EXPECT_EQ(rig.status(), kDone);
  EXPECT_EQ(rig.machine.memory().read16(kBuffer.linear()), 17);
  EXPECT_EQ(rig.machine.memory().read16(kBuffer.linear() + 2), 17);
  // Row 8 is the horizontal bar: 17 pixels in planes 0–2, then bits from the right of the block.
  const int row8 = 4 + 8 * 4 * 3;
  // Screen row 18 is row 8 of the block and starts at byte 4 + 8 × 12 = 100. The third byte of
  // each plane holds only pixel 26, in its top bit; the seven padding bits must be 0.
  for (int p = 0; p < 3; ++p) {
    EXPECT_EQ(bufferByte(rig, row8 + 3 * p), 0xFF);
    EXPECT_EQ(bufferByte(rig, row8 + 3 * p + 2), 0x80);
  }
  EXPECT_EQ(bufferByte(rig, row8 + 9), 0x00);  // plane 3
  EXPECT_EQ(bufferByte(rig, 4), 0x00);         // row 0, plane 0, pixels 10–17
  EXPECT_EQ(bufferByte(rig, 5), 0x80);         // row 0, plane 0, pixels 18–25
}

TEST(Get, BlockMustLieInsideTheView) {
  struct Case {
    int x1, y1, x2, y2;
  };
  // The first four cases pass the view's left, top, right and bottom edge by one pixel, the next
  // two have their corners reversed, and the last starts right of the view. The length of 1000 is
  // ample, so the position alone causes the refusal.
  for (const Case& c : {Case{9, 10, 20, 20}, Case{10, 9, 20, 20}, Case{10, 10, 31, 20}, Case{10, 10, 20, 31},
                        Case{20, 10, 19, 20}, Case{10, 20, 20, 19}, Case{31, 10, 35, 20}}) {
    Rig rig;
    rig.view(10, 10, 30, 30);
    get(rig, c.x1, c.y1, c.x2, c.y2, 1000);
    EXPECT_EQ(rig.status(), kRefused) << c.x1 << "," << c.y1 << " " << c.x2 << "," << c.y2;
  }
}

TEST(Put, CapturedCrossPutBackWithXorLeavesColourZero) {
  Rig rig;
  drawCross(rig);
  // Pixel 27 shares the block's last byte with pixel 26. Being set before the capture, it would be
  // cancelled too if whole bytes were captured and written back.
  rig.setPixel(27, 18, 3);  // next to the block: must survive
  get(rig, 10, 10, 26, 26, 250);
  put(rig, 10, 10, 250, 4);
  EXPECT_EQ(rig.status(), kDone);
  EXPECT_EQ(rig.litPixels(), 1);
  EXPECT_EQ(rig.pixel(27, 18), 3);
}

TEST(Put, MonochromeImageChangesOnlyItsOwnPixels) {
  Rig rig;
  rig.fillScreen(5);
  rig.writeBytes(kBuffer, {10, 0, 1, 0, 0xFF, 0xFF});  // 10 × 1, the bits past pixel 10 set too
  put(rig, 3, 0, 6, 0, 1, 2, 2);
  // Pixels 3 to 12 change. Foreground and background are both 2, so a padding bit drawn in either
  // colour would show as a 2 beyond pixel 12.
  EXPECT_EQ(rig.picture(0, 0, 15, 0), "5552222222222555\n");
  EXPECT_EQ(rig.pixel(3, 1), 5);
}

// Modes 0 to 4 store the source, store its complement, OR, AND and exclusive-or, plane by plane.
// Source 3 over screen 6 gives 3, C, 7, 2 and 5 in that order.
TEST(Put, ModesCombineSourceAndScreen) {
  struct Case {
    int mode;
    const char* row;
  };
  // Source colours 0, 3, 5, F over screen colour 6.
  for (const Case& c : {Case{0, "..3355FF"}, Case{1, "FFCCAA.."}, Case{2, "667777FF"}, Case{3, "..224466"},
                        Case{4, "66553399"}}) {
    Rig rig;
    //                      w, h      plane 0  plane 1  plane 2  plane 3
    rig.writeBytes(kBuffer, {8, 0, 1, 0, 0x3F, 0x33, 0x0F, 0x03});
    rig.fillScreen(6);
    put(rig, 0, 5, 8, c.mode);
    EXPECT_EQ(rig.picture(0, 5, 7, 5), std::string(c.row) + "\n") << c.mode;
  }
}

TEST(Put, MonochromeColouringByForegroundAndBackground) {
  struct Case {
    // f colours the 1-bits and b the 0-bits, and the mode then combines that colour with the
    // screen: 3 exclusive-or 6 is 5, while 0 leaves the 6. An f of FFh gives 7, the foreground
    // colour the driver starts with.
    int f, b, mode;
    const char* row;
  };
  // Image bits 1100 over screen colour 6; the last case exclusive-ors the 1-pixels only.
  for (const Case& c : {Case{0xA, 0x5, 0, "AA55"}, Case{0xF, 0x0, 0, "FF.."}, Case{0x0, 0x0, 0, "...."},
                        Case{0x3, 0x0, 4, "5566"}, Case{0xFF, 0x0, 0, "77.."}}) {
    Rig rig;
    rig.fillScreen(6);
    rig.writeBytes(kBuffer, {4, 0, 1, 0, 0xC0});
    put(rig, 0, 0, 5, c.mode, 1, c.f, c.b);
    EXPECT_EQ(rig.picture(0, 0, 3, 0), std::string(c.row) + "\n") << c.f << " " << c.b;
  }
}

TEST(Put, LengthDecidesColourOrMonochromeAndTooShortIsRefused) {
  struct Case {
    int length, colourSwitch;
    uint8_t status;
    const char* row;
  };
  // An 8 × 1 image: 5 bytes monochrome, 8 at least for colour, 7 colour but short.
  for (const Case& c :
       {Case{5, 0, kDone, "7777...."}, Case{6, 0, kDone, "7777...."}, Case{7, 0, kRefused, "........"},
        Case{8, 0, kDone, "3311...."}, Case{8, 1, kDone, "4444...."}, Case{4, 0, kRefused, "........"}}) {
    Rig rig;
    rig.writeBytes(kBuffer, {8, 0, 1, 0, 0xF0, 0xC0, 0x00, 0x00});
    // f is 4 in each case, yet lengths 5 and 6 draw in 7: with the switch at 0 the request's
    // colours are not used. With the switch at 1, length 8 is read as monochrome and draws in 4.
    put(rig, 0, 0, c.length, 0, c.colourSwitch, 4, 0);
    EXPECT_EQ(rig.status(), c.status) << c.length;
    EXPECT_EQ(rig.picture(0, 0, 7, 0), std::string(c.row) + "\n") << c.length;
  }
}

TEST(Put, BlockMustLieInsideTheView) {
  Rig rig;
  rig.writeBytes(kBuffer, {8, 0, 2, 0, 0xFF, 0xFF});
  rig.view(0, 0, 100, 100);
  // The image is 8 × 2, so x = 94 would end at column 101 and y = 100 at row 101, each one past
  // the view.
  for (auto [x, y] : {std::pair{94, 0}, {0, 100}, {-1, 0}}) {
    put(rig, x, y, 6, 0);
    EXPECT_EQ(rig.status(), kRefused);
  }
  put(rig, 93, 99, 6, 0);
  EXPECT_EQ(rig.status(), kDone);
  // 8 × 2 pixels from the last put alone, so the refused ones drew nothing.
  EXPECT_EQ(rig.litPixels(), 16);
}

TEST(Put, UnknownModeRefused) {
  Rig rig;
  rig.writeBytes(kBuffer, {8, 0, 1, 0, 0xFF});
  // Mode 5 is the first past the five valid ones; the length fits a monochrome image, so nothing
  // else can cause the refusal.
  put(rig, 0, 0, 5, 5);
  EXPECT_EQ(rig.status(), kRefused);
  EXPECT_EQ(rig.litPixels(), 0);
}

// The glyph's picture as the character generator holds it, drawn in colour 7 on 0.
std::string glyphPicture(const pc98::Glyph& g) {
  std::string s;
  const int w = 8 * g.widthUnits, h = 8 * g.heightUnits;
  for (int y = 0; y < h; ++y) {
    // Rows are widthUnits bytes long with the leftmost pixel in the top bit: in a glyph two units
    // wide, pixel (9, 2) is bit 6 of byte 5.
    for (int x = 0; x < w; ++x) s += (g.bits[y * g.widthUnits + x / 8] >> (7 - x % 8)) & 1 ? '7' : '.';
    s += '\n';
  }
  return s;
}

// Wraps 16 raw font bytes as an 8 × 16 glyph, so that these characters go through the same picture
// comparison as the others.
pc98::Glyph special(const Rig& rig, int index) {
  pc98::Glyph g;
  g.widthUnits = 1;
  g.heightUnits = 2;
  std::copy_n(rig.machine.font().special(index), 16, g.bits.begin());
  return g;
}

TEST(Char, CodeWordsPickTheirGlyphs) {
  Rig rig;
  const pc98::Machine& m = rig.machine;
  struct Case {
    uint16_t code;
    pc98::Glyph glyph;
  };
  // Single-byte codes are spread over several fonts: B1h becomes 2A31h, while E0h and FFh select
  // special glyphs 34 and 65. A high byte of 01h selects the pattern at 0041h, and 80h passes
  // through unchanged.
  const Case cases[] = {
      {0x2422, m.bios().fontPattern(0x2422)},
      {0x82A0, m.bios().fontPattern(0x2422)},  // Shift-JIS pair
      {0x0041, m.bios().fontPattern(0x2941)},
      {0x0141, m.bios().fontPattern(0x0041)},
      {0x8041, m.bios().fontPattern(0x8041)},
      {0x0005, m.bios().fontPattern(0x2B21)},
      {0x00B1, m.bios().fontPattern(0x2A31)},
      {0x007C, special(rig, 0)},
      {0x007E, special(rig, 1)},
      {0x0085, special(rig, 7)},
      {0x00E0, special(rig, 34)},
      {0x00FF, special(rig, 65)},
      {0x889F, m.bios().fontPattern(0x3021)},
  };
  for (const Case& c : cases) {
    // A new screen for each code keeps earlier glyphs out of the picture. The expected glyphs come
    // from the outer rig, which is built with the same default configuration.
    Rig r;
    character(r, 40, 40, c.code);
    const int w = 8 * c.glyph.widthUnits, h = 8 * c.glyph.heightUnits;
    EXPECT_EQ(r.status(), kDone);
    EXPECT_EQ(r.picture(40, 40, 40 + w - 1, 40 + h - 1), glyphPicture(c.glyph)) << std::hex << c.code;
    // The column to the right and the row below must stay dark, which catches a glyph drawn wider
    // or taller than its size.
    for (int y = 39; y <= 40 + h; ++y) EXPECT_EQ(r.pixel(40 + w, y), 0) << std::hex << c.code;
    for (int x = 39; x <= 40 + w; ++x) EXPECT_EQ(r.pixel(x, 40 + h), 0) << std::hex << c.code;
  }
}

// Two blank pictures would also compare equal in the test above, so this one makes sure that the
// glyphs have lit pixels.
TEST(Char, GlyphsAreDrawnWithTheirShapes) {
  for (uint16_t code : {0x2422, 0x0141, 0x8041, 0x0041}) {
    Rig r;
    character(r, 0, 0, code);
    EXPECT_GT(r.litPixels(), 0) << std::hex << code;
  }
}

TEST(Char, ColoursAndModeOfTheRequest) {
  Rig rig;
  rig.fillScreen(6);
  const pc98::Glyph g = rig.machine.bios().fontPattern(0x8041);
  // Mode 4 is exclusive-or: set bits turn 6 into 6 ^ 3 = 5, and background 0 leaves 6. Drawing the
  // same glyph again therefore restores the screen.
  character(rig, 8, 0, 0x8041, 4, 3, 0);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 8; ++x) {
      const bool on = (g.bits[y] >> (7 - x)) & 1;
      ASSERT_EQ(rig.pixel(8 + x, y), on ? 5 : 6) << x << "," << y;
    }
  character(rig, 8, 0, 0x8041, 4, 3, 0);
  EXPECT_EQ(rig.picture(8, 0, 15, 15), [] {
    std::string s;
    for (int i = 0; i < 16; ++i) s += "66666666\n";
    return s;
  }());
}

TEST(Char, GlyphPartlyOutsideTheViewIsNotDrawnAtAll) {
  Rig rig;
  // The glyph is 16 pixels wide, so from 625 it would end at column 640, one past the screen.
  character(rig, 625, 0, 0x2422);  // right edge at 640
  EXPECT_EQ(rig.status(), kRefused);
  rig.view(0, 0, 100, 100);
  character(rig, 0, 86, 0x2422);  // bottom edge at 101
  EXPECT_EQ(rig.status(), kRefused);
  EXPECT_EQ(rig.litPixels(), 0);
  character(rig, 624, 0, 0x2422);
  EXPECT_EQ(rig.status(), kRefused);  // inside the screen, outside the view
  rig.view(0, 0, 639, 399);
  // The last position that fits: 624 + 15 = 639 and 384 + 15 = 399.
  character(rig, 624, 384, 0x2422);
  EXPECT_EQ(rig.status(), kDone);
}

}  // namespace
}  // namespace graphics::test
