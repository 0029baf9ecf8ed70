#include <gtest/gtest.h>

#include <vector>

#include "GraphicsRig.h"
#include "pc98/Display.h"
#include "pc98/Memory.h"
#include "pc98/Mouse.h"

namespace graphics::test {
namespace {

const RequestBlock& last(const Rig& rig) {
  return rig.driver.state().request;
}

TEST(InterfaceView, SortsAfterTheYConversionAndKeepsACopy) {
  Rig rig;
  rig.graphics.GR_VIEW(100, 10, 300, 50);
  EXPECT_EQ(rig.driver.state().viewRect, (ViewRect{10, 99, 100, 349}));
  EXPECT_EQ(rig.graphics.state().view, (ViewCopy{10, 100, 99, 349}));
  EXPECT_EQ(last(rig).get8(8), 0xFF);
  EXPECT_EQ(last(rig).get8(9), 0xFF);
  int32_t x1, x2, y1, y2;
  rig.graphics.GR_GET_VIEW(x1, x2, y1, y2);
  EXPECT_EQ(std::vector<int32_t>({x1, x2, y1, y2}), std::vector<int32_t>({10, 100, 300, 50}));
}

TEST(InterfaceView, PairsComparedAsUnsignedSixteenBitNumbers) {
  Rig rig;
  rig.graphics.GR_VIEW(-5, 100, 0x10000 + 20, 30);  // −5 is FFFBh; 10014h reads as 20
  EXPECT_EQ(rig.graphics.state().view, (ViewCopy{100, -5, 369, 379}));
}

TEST(InterfaceScreen, PageAndDisplayAndTheViewCopyKept) {
  Rig rig;
  rig.graphics.GR_VIEW(10, 20, 30, 40);
  rig.graphics.GR_SCREEN(2, 2);
  EXPECT_EQ(last(rig).get8(3), 0x21);
  EXPECT_EQ(rig.driver.state().drawingPage, 1);
  EXPECT_EQ(rig.machine.display().shownPage, 1);
  EXPECT_EQ(rig.driver.state().viewRect, ViewRect{});
  EXPECT_EQ(rig.graphics.state().view, (ViewCopy{10, 20, 359, 369}));
  rig.graphics.GR_SCREEN(1, 0);
  EXPECT_EQ(rig.driver.state().drawingPage, 0);
  EXPECT_FALSE(rig.machine.display().graphicsOn);
}

TEST(InterfacePalette, WordFromTheThreeLevels) {
  Rig rig;
  rig.graphics.GR_PALETTE(3, 15, 0, 8);
  EXPECT_EQ(last(rig).get8(0), 3);
  EXPECT_EQ(last(rig).get16(1), 0x00F8);
  EXPECT_EQ(rig.driver.state().paletteWords[3], 0x00F8);
  rig.graphics.GR_PALETTE(0x104, 0x7FFFFFFF, 0x10001, 2);  // low bits only, and no masking of the levels
  EXPECT_EQ(last(rig).get8(0), 4);
  EXPECT_EQ(last(rig).get16(1), static_cast<uint16_t>(0x0100 - 16 + 2));
}

TEST(InterfaceClear, ThreeClearsTheWholeScreenButKeepsTheViewCopy) {
  Rig rig;
  rig.fillScreen(5);
  rig.graphics.GR_VIEW(10, 20, 10, 20);
  rig.graphics.GR_CLEAR(3);
  EXPECT_EQ(rig.litPixels(), 0);
  EXPECT_EQ(rig.graphics.state().view, (ViewCopy{10, 20, 379, 389}));
  rig.graphics.GR_BOX_FILL(600, 639, 0, 10);  // no GR_VIEW since: anywhere on the screen
  EXPECT_EQ(rig.pixel(639, 399), 7);
  rig.graphics.GR_VIEW(0, 9, 390, 399);
  rig.graphics.GR_CLEAR_VIEW();
  rig.graphics.GR_CLEAR(2);
  EXPECT_EQ(rig.pixel(639, 399), 7);
}

TEST(InterfaceClear, ViewClearUsesTheDriversView) {
  Rig rig;
  rig.fillScreen(5);
  rig.graphics.GR_VIEW(0, 9, 390, 399);
  rig.graphics.GR_CLEAR_VIEW();
  EXPECT_EQ(rig.litPixels(), 640 * 400 - 100);
  EXPECT_EQ(rig.pixel(0, 0), 0);
}

TEST(InterfacePen, PositionConversionAndTruncation) {
  Rig rig;
  EXPECT_EQ(rig.graphics.state().currentPosition, (ScreenPoint{0, 0}));
  int32_t x, y;
  rig.graphics.GR_WHERE(x, y);
  EXPECT_EQ(y, 399);
  rig.graphics.GR_MOVE(0x10005, 0x20007);
  EXPECT_EQ(rig.graphics.state().currentPosition, (ScreenPoint{5, 392}));
  rig.graphics.GR_WHERE(x, y);
  EXPECT_EQ(x, 5);
  EXPECT_EQ(y, 7);
  rig.graphics.GR_MOVE(-3, 500);
  rig.graphics.GR_WHERE(x, y);
  EXPECT_EQ(x, 0xFFFD);  // results are the 16-bit values
  EXPECT_EQ(y, 500);
}

TEST(InterfaceLine, StyledPolylineKeepsItsPhase) {
  Rig rig;
  rig.graphics.GR_LINE_STYLE(0);
  rig.graphics.GR_MOVE(0, 0);
  rig.graphics.GR_LINE(3, 0);
  EXPECT_EQ(rig.picture(0, 399, 6, 399), "7.7....\n");
  rig.graphics.GR_LINE(6, 0);
  EXPECT_EQ(rig.picture(0, 399, 6, 399), "7.7.7.7\n");
  EXPECT_EQ(rig.graphics.state().previousPosition, (ScreenPoint{3, 399}));
  EXPECT_EQ(rig.graphics.state().currentPosition, (ScreenPoint{6, 399}));
}

TEST(InterfaceLine, PhaseAdvancesByTheStepCountModuloSixteen) {
  struct Case {
    int x, y;
    uint16_t style;
  };
  for (const Case& c :
       {Case{256, 0, 0xAAAA}, Case{259, 0, 0x5555}, Case{0, 17, 0x5555}, Case{-3, 2, 0x5555}}) {
    Rig rig;
    rig.graphics.GR_LINE_STYLE(0);
    rig.graphics.GR_MOVE(300, 200);
    rig.graphics.GR_LINE(300 + c.x, 200 + c.y);
    EXPECT_EQ(rig.graphics.state().lineStyle, c.style) << c.x << "," << c.y;
  }
  Rig rig;
  rig.graphics.GR_LINE_STYLE(4);
  rig.graphics.GR_MOVE(0, 0);
  rig.graphics.GR_LINE(1, 0);
  EXPECT_EQ(rig.graphics.state().lineStyle, 0xE1E1);
  rig.graphics.GR_LINE_STYLE(4);  // restarts the pattern
  EXPECT_EQ(rig.graphics.state().lineStyle, 0xF0F0);
  rig.graphics.GR_LINE_STYLE(11);  // outside the table: nothing changes
  rig.graphics.GR_LINE_STYLE(-1);
  EXPECT_EQ(rig.graphics.state().lineStyle, 0xF0F0);
}

TEST(InterfaceBox, OutlineMovesThePenButNotThePhase) {
  Rig rig;
  rig.graphics.GR_LINE_STYLE(3);
  rig.graphics.GR_COLOR(2);
  rig.graphics.GR_BOX(10, 20, 30, 40);
  EXPECT_EQ(rig.graphics.state().currentPosition, (ScreenPoint{20, 359}));
  EXPECT_EQ(rig.graphics.state().lineStyle, 0xCCCC);
  EXPECT_EQ(last(rig).get8(9), 1);
  EXPECT_EQ(last(rig).get8(10), 1);
  EXPECT_EQ(last(rig).get16(11), 0xCCCC);
  EXPECT_EQ(rig.pixel(10, 369), 2);
  EXPECT_EQ(rig.pixel(12, 369), 0);
}

TEST(InterfaceBox, FillInTheCurrentColour) {
  Rig rig;
  rig.graphics.GR_COLOR(0x109);  // low 8 bits
  rig.graphics.GR_BOX_FILL(141, 396, 71, 326);
  EXPECT_EQ(rig.litPixels(), 256 * 256);
  EXPECT_EQ(rig.pixel(141, 73), 9);
  EXPECT_EQ(rig.pixel(396, 328), 9);
  EXPECT_EQ(rig.graphics.state().currentPosition, (ScreenPoint{396, 73}));
}

TEST(InterfaceBox, PatternBuildsTheTileBuffer) {
  Rig rig;
  rig.graphics.GR_BOX_PATTERN(0, 20, 0, 20, 3, 2, 1, 1, 1, 0);
  const uint32_t tile = kTileBuffer.linear();
  for (int r = 0; r < 8; ++r) {
    const uint8_t row = r % 2 ? 0x55 : 0xAA;
    EXPECT_EQ(rig.machine.memory().read8(tile + 4 * r + 0), row);
    EXPECT_EQ(rig.machine.memory().read8(tile + 4 * r + 1), row);
    EXPECT_EQ(rig.machine.memory().read8(tile + 4 * r + 2), row);
    EXPECT_EQ(rig.machine.memory().read8(tile + 4 * r + 3), 0);
  }
  EXPECT_EQ(last(rig).get8(13), 32);
  EXPECT_EQ(rig.picture(1, 397, 6, 398), rows({"7.7.7.", ".7.7.7"}));  // tile rows 5 and 6: anchored at row 0
  EXPECT_EQ(rig.pixel(0, 399), 3);                                     // outline
  EXPECT_EQ(rig.graphics.state().currentPosition, (ScreenPoint{0, 0}));
}

TEST(InterfaceBox, PatternFlagsPickPlanesAndBadNumbersAreRejected) {
  Rig rig;
  rig.graphics.GR_BOX_PATTERN(0, 20, 0, 20, 3, 1, 0, 1, 0, 1);  // green and intensity: colour 12
  EXPECT_EQ(rig.pixel(5, 395), 12);
  Rig bad;
  for (int pattern : {0, 17}) bad.graphics.GR_BOX_PATTERN(0, 20, 0, 20, 3, pattern, 1, 1, 1, 1);
  EXPECT_EQ(bad.litPixels(), 0);
  EXPECT_EQ(bad.machine.memory().read8(kTileBuffer.linear()), 0);
}

TEST(InterfaceChar, CodeWordByKind) {
  struct Case {
    int32_t code, kind;
    uint16_t word;
  };
  for (const Case& c : {Case{0x41, 1, 0x0141}, Case{0x41, 2, 0x8041}, Case{0xA082, 3, 0x2422},
                        Case{0x9F88, 0, 0x3021}, Case{0x40F0, 3, 0xF040}, Case{0x1234A082, 3, 0x2422}}) {
    Rig rig;
    rig.graphics.GR_COLOR(6);
    rig.graphics.GR_CHAR(8, 399, c.code, c.kind, 4);
    const RequestBlock& b = last(rig);
    EXPECT_EQ(b.get16(4), c.word) << std::hex << c.code;
    EXPECT_EQ(b.get8(6), 4);
    EXPECT_EQ(b.get8(7), 1);
    EXPECT_EQ(b.get8(8), 6);
    EXPECT_EQ(b.get8(9), 0);
    EXPECT_EQ(b.get16(2), 0);
    EXPECT_EQ(rig.graphics.state().currentPosition, (ScreenPoint{8, 0}));
  }
}

TEST(InterfacePixelRow, WritesItsPixelsAndNothingElse) {
  Rig rig;
  std::vector<uint8_t> colours(256);
  for (int i = 0; i < 256; ++i) colours[i] = static_cast<uint8_t>(i * 7 + 0x30);  // high bits ignored
  rig.graphics.GR_PIXEL_ROW(141, 200, colours, 256);
  for (int x = 0; x < 640; ++x)
    ASSERT_EQ(rig.pixel(x, 199), x >= 141 && x <= 396 ? colours[x - 141] & 15 : 0) << x;
  int lit = 0;
  for (int i = 0; i < 256; ++i) lit += (colours[i] & 15) != 0;
  EXPECT_EQ(rig.litPixels(), lit);
}

TEST(InterfacePixelRow, OverwritesAndSkipsPixelsOffTheScreen) {
  struct Case {
    int x, y, count;
    int first, last;  // lit screen columns, or first > last
  };
  for (const Case& c : {Case{630, 0, 20, 630, 639}, Case{-5, 0, 10, 0, 4}, Case{-20, 0, 10, 1, 0},
                        Case{0, 400, 8, 1, 0}, Case{0, -1, 8, 1, 0}, Case{3, 0, 0, 1, 0},
                        Case{3, 0, -4, 1, 0}, Case{3, 0, 5000, 3, 34}, Case{5, 0, 2, 5, 6}}) {
    Rig rig;
    rig.fillScreen(9);
    const std::vector<uint8_t> colours(32, 6);
    rig.graphics.GR_PIXEL_ROW(c.x, c.y, colours, c.count);
    for (int x = 0; x < 640; ++x) {
      const bool drawn = c.y >= 0 && c.y < 400 && x >= c.first && x <= c.last;
      ASSERT_EQ(rig.pixel(x, 399 - (c.y & 511) % 400), drawn ? 6 : 9) << c.x << " " << c.count << " " << x;
    }
  }
}

TEST(InterfacePixelRow, EveryStartAndLengthAgainstAPixelByPixelWrite) {
  // Starts in every position of a byte, lengths through each way of splitting a row into end
  // bytes and whole bytes, over a background whose pixels all differ from their neighbours.
  Rig rig;
  std::vector<uint8_t> colours(120);
  for (size_t i = 0; i < colours.size(); ++i) colours[i] = static_cast<uint8_t>(i * 37 + 0x5B);
  const auto background = [](int x) { return static_cast<uint8_t>((x * 5 + 3) & 15); };
  for (int x : {0, 1, 2, 3, 4, 5, 6, 7, 8, 13, 600, 601, 607}) {
    for (int count = 1; count <= static_cast<int>(colours.size()); ++count) {
      for (int sx = 0; sx < 640; ++sx) rig.setPixel(sx, 100, background(sx));
      rig.graphics.GR_PIXEL_ROW(x, 299, colours, count);
      for (int sx = 0; sx < 640; ++sx) {
        const bool drawn = sx >= x && sx < x + count;
        ASSERT_EQ(rig.pixel(sx, 100), drawn ? colours[sx - x] & 15 : background(sx))
            << "x " << x << " count " << count << " at " << sx;
      }
    }
  }
}

TEST(InterfaceDot, OnePixelWrittenDirectlyIgnoringTheView) {
  Rig rig;
  rig.fillScreen(15);
  rig.graphics.GR_VIEW(100, 200, 100, 200);
  rig.graphics.GR_DOT(0, 0, 0x12);
  rig.graphics.GR_DOT(700, 0, 1);
  EXPECT_EQ(rig.pixel(0, 399), 2);
  EXPECT_EQ(rig.litPixels(), 640 * 400);
  EXPECT_EQ(rig.graphics.state().currentPosition, (ScreenPoint{0, 0}));
}

TEST(InterfaceFast, FigureRequestsAndPhase) {
  Rig rig;
  rig.graphics.GR_LINE_STYLE(0);
  rig.graphics.GR_FAST_LINE(0, 399, 3, 399, 7, 3);
  EXPECT_EQ(rig.picture(0, 0, 3, 0), "7.7.\n");
  EXPECT_EQ(rig.graphics.state().lineStyle, 0x5555);
  rig.graphics.GR_FAST_FILL(10, 12, 399, 398, 4, 1);
  EXPECT_EQ(rig.picture(10, 0, 12, 1), rows({"444", "444"}));
  EXPECT_EQ(rig.graphics.state().currentPosition, (ScreenPoint{12, 1}));
  rig.graphics.GR_FAST_BOX(20, 22, 399, 397, 1, 1);
  EXPECT_EQ(last(rig).get16(12), 0x5555);
  EXPECT_EQ(rig.graphics.state().currentPosition, (ScreenPoint{22, 2}));
}

TEST(InterfaceEllipseAndPaint, CentredOnThePen) {
  Rig rig;
  rig.graphics.GR_MOVE(100, 100);
  rig.graphics.GR_ELLIPSE(10, 10);
  EXPECT_EQ(rig.pixel(110, 299), 7);
  rig.graphics.GR_PAINT(4, 7);
  EXPECT_EQ(rig.pixel(100, 299), 4);
  EXPECT_EQ(rig.pixel(0, 0), 0);
  rig.graphics.GR_MOVE(300, 100);
  rig.graphics.GR_ARC(10, 10, 320, 100, 300, 120, 1);  // sector from the right to straight up
  EXPECT_EQ(last(rig).get8(9), 0x2F);
  EXPECT_EQ(rig.pixel(304, 296), 7);
  EXPECT_EQ(rig.pixel(296, 302), 0);
  rig.graphics.GR_MOVE(500, 100);
  rig.graphics.GR_ARC_PATTERN(10, 10, 520, 100, 500, 120, 2, 1, 0, 1, 0, 0);
  EXPECT_EQ(last(rig).get8(9), 0x6F);
  EXPECT_EQ(rig.pixel(504, 296), 4);
}

TEST(InterfacePaint, PatternPaintFillsTheRegion) {
  Rig rig;
  rig.graphics.GR_BOX(10, 30, 10, 30);
  rig.graphics.GR_MOVE(20, 20);
  rig.graphics.GR_PAINT_PATTERN(7, 1, 1, 0, 0, 0);
  EXPECT_EQ(rig.pixel(20, 379), 2);
  EXPECT_EQ(rig.pixel(40, 379), 0);
}

TEST(InterfaceBlocks, GetSortsAndPutDrawsAtTheUpperLeftCorner) {
  Rig rig;
  rig.graphics.GR_BOX_FILL(10, 12, 20, 21);
  rig.graphics.GR_GET(12, 10, 20, 21, 100, kBuffer);
  EXPECT_EQ(rig.machine.memory().read16(kBuffer.linear()), 3);
  EXPECT_EQ(rig.machine.memory().read16(kBuffer.linear() + 2), 2);
  rig.graphics.GR_PUT(100, 21, 100, kBuffer, 0);
  EXPECT_EQ(rig.picture(99, 377, 103, 379), rows({".....", ".777.", ".777."}));
}

// The cursor image as the device library captures it at start-up.
void captureCross(Rig& rig) {
  rig.send16(DRV_LINE, {{0, 10}, {2, 18}, {4, 26}, {6, 18}}, {{8, 7}});
  rig.send16(DRV_LINE, {{0, 18}, {2, 10}, {4, 18}, {6, 26}}, {{8, 7}});
  rig.send16(
      DRV_GET,
      {{0, 10}, {2, 10}, {4, 26}, {6, 26}, {8, kCursorImage.offset}, {10, kCursorImage.segment}, {12, 250}});
  rig.send16(DRV_PUT, {{0, 10}, {2, 10}, {4, kCursorImage.offset}, {6, kCursorImage.segment}, {8, 250}},
             {{10, 4}});
}

TEST(InterfaceCursor, CrossCentredOnThePointAndViewRestored) {
  Rig rig;
  captureCross(rig);
  ASSERT_EQ(rig.litPixels(), 0);
  rig.graphics.GR_VIEW(0, 50, 0, 50);
  rig.graphics.GR_CURSOR(100, 100, 0);
  EXPECT_EQ(rig.litPixels(), 33);
  EXPECT_EQ(rig.pixel(92, 299), 7);
  EXPECT_EQ(rig.pixel(108, 299), 7);
  EXPECT_EQ(rig.pixel(100, 291), 7);
  EXPECT_EQ(rig.pixel(100, 307), 7);
  EXPECT_EQ(rig.driver.state().viewRect, (ViewRect{0, 349, 50, 399}));
  EXPECT_EQ(rig.graphics.state().currentPosition, (ScreenPoint{100, 299}));
  rig.graphics.GR_CURSOR(100, 100, 0);  // exclusive-or takes it off again
  EXPECT_EQ(rig.litPixels(), 0);
  rig.graphics.GR_CURSOR(100, 100, 1);
  rig.graphics.GR_CURSOR(100, 100, 1);  // OR leaves it on
  EXPECT_EQ(rig.litPixels(), 33);
}

TEST(InterfaceMouse, FindsTheMouseOnceAndConvertsRows) {
  Rig rig;
  rig.graphics.GR_MOUSE_SET(100, 50);
  EXPECT_EQ(rig.mousePresent(), 1);
  int32_t x, y;
  rig.graphics.GR_MOUSE_WHERE(x, y);
  EXPECT_EQ(x, 100);
  EXPECT_EQ(y, 50);
  rig.graphics.GR_MOUSE_LIMITS(0, 200, 100, 300);
  rig.graphics.GR_MOUSE_SET(500, 0);
  rig.graphics.GR_MOUSE_WHERE(x, y);
  EXPECT_EQ(x, 200);
  EXPECT_EQ(y, 100);
  rig.graphics.GR_MOUSE_RATIO(4, 4);
  EXPECT_EQ(rig.machine.mouse().ratioX(), 4);
}

TEST(InterfaceMouse, WithoutAMouseThePenAnswers) {
  pc98::MachineConfig config;
  config.mouse = false;
  Rig rig(config);
  rig.graphics.GR_MOVE(12, 34);
  rig.graphics.GR_MOUSE_SET(100, 50);
  rig.graphics.GR_MOUSE_RATIO(4, 4);
  rig.graphics.GR_MOUSE_LIMITS(0, 10, 0, 10);
  int32_t x, y;
  rig.graphics.GR_MOUSE_WHERE(x, y);
  EXPECT_EQ(rig.mousePresent(), 0);
  EXPECT_EQ(x, 12);
  EXPECT_EQ(y, 34);
}

}  // namespace
}  // namespace graphics::test
