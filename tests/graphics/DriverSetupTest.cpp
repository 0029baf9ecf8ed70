#include <gtest/gtest.h>

#include "GraphicsRig.h"
#include "pc98/Console.h"
#include "pc98/Display.h"
#include "pc98/Grcg.h"
#include "pc98/Memory.h"
#include "pc98/Palette.h"

namespace graphics::test {
namespace {

TEST(DriverInit, StartStateAndPorts) {
  Rig rig;
  const DriverState& s = rig.driver.state();
  EXPECT_EQ(s.screenMode, 3);
  EXPECT_EQ(s.drawingPage, 0);
  EXPECT_EQ(s.displayOn, 1);
  EXPECT_EQ(s.displayPage, 0);
  EXPECT_EQ(s.foregroundColour, 7);
  EXPECT_EQ(s.backgroundColour, 0);
  EXPECT_EQ(s.viewRect, (ViewRect{0, 0, 639, 399}));
  EXPECT_EQ(s.paletteWords, kDefaultPalette);
  const pc98::DisplayState& d = rig.machine.display();
  EXPECT_TRUE(d.analog16);
  EXPECT_TRUE(d.graphicsOn);
  EXPECT_EQ(d.shownPage, 0);
  EXPECT_EQ(rig.machine.grcg().mode, 0);
  for (int i = 0; i < 16; ++i) {
    EXPECT_EQ(rig.machine.palette().analog[i].g, kDefaultPalette[i] >> 8) << i;
    EXPECT_EQ(rig.machine.palette().analog[i].r, (kDefaultPalette[i] >> 4) & 15) << i;
    EXPECT_EQ(rig.machine.palette().analog[i].b, kDefaultPalette[i] & 15) << i;
  }
}

TEST(DriverInit, TwiceIsOnceAndKeepsDisplayMemory) {
  Rig rig;
  rig.setPixel(5, 5, 9);
  rig.send16(DRV_PALETTE, {{1, 0x0123}}, {{0, 2}});
  rig.view(1, 2, 3, 4);
  rig.send(DRV_INIT);
  const DriverState once = rig.driver.state();
  rig.send(DRV_INIT);
  EXPECT_EQ(rig.driver.state(), once);
  EXPECT_EQ(once.paletteWords, kDefaultPalette);
  EXPECT_EQ(once.viewRect, ViewRect{});
  EXPECT_EQ(rig.pixel(5, 5), 9);
}

TEST(DriverScreen, DisplayByteSelectsPageAndBlanking) {
  struct Case {
    uint8_t page, display;
    bool on;
    int shown;
  };
  for (const Case& c : {Case{0, 0, false, 0}, Case{1, 1, true, 0}, Case{0, 0x21, true, 1},
                        Case{1, 0x20, false, 1}, Case{0, 2, false, 0}}) {
    Rig rig;
    rig.view(10, 10, 20, 20);
    rig.send16(DRV_SCREEN, {}, {{0, 3}, {2, c.page}, {3, c.display}});
    const DriverState& s = rig.driver.state();
    SCOPED_TRACE(c.display);
    EXPECT_EQ(s.displayOn, c.on);
    EXPECT_EQ(s.displayPage, c.shown);
    EXPECT_EQ(s.drawingPage, c.page);
    EXPECT_EQ(rig.machine.display().graphicsOn, c.on);
    if (c.on) {
      EXPECT_EQ(rig.machine.display().shownPage, c.shown);
    }
    EXPECT_EQ(rig.machine.memory().drawingPage(), c.page);
    EXPECT_EQ(s.viewRect, ViewRect{});
  }
}

TEST(DriverScreen, DrawingPageReceivesTheDrawing) {
  Rig rig;
  rig.send16(DRV_SCREEN, {}, {{0, 3}, {2, 1}, {3, 1}});
  rig.send16(DRV_PSET, {{0, 3}, {2, 4}}, {{4, 6}});
  EXPECT_EQ(rig.pixel(3, 4, 1), 6);
  EXPECT_EQ(rig.pixel(3, 4, 0), 0);
}

TEST(DriverView, AnyRectangleUnsortedAndEmptyViewBlocksDrawing) {
  Rig rig;
  rig.view(300, 10, 100, 50);
  EXPECT_EQ(rig.driver.state().viewRect, (ViewRect{300, 10, 100, 50}));
  rig.send16(DRV_PSET, {{0, 200}, {2, 20}}, {{4, 7}});
  rig.send16(DRV_LINE, {{0, 0}, {2, 0}, {4, 639}, {6, 399}}, {{8, 7}});
  rig.send16(DRV_LINE, {{0, 0}, {2, 0}, {4, 639}, {6, 399}}, {{8, 7}, {9, 2}});
  rig.send16(DRV_CLEAR, {}, {{0, 2}});
  rig.send16(DRV_ELLIPSE, {{0, 200}, {2, 30}, {4, 10}, {6, 10}}, {{8, 7}});
  EXPECT_EQ(rig.litPixels(), 0);
}

TEST(DriverPalette, SetsOneWordAndProgramsAll) {
  Rig rig;
  rig.send16(DRV_PALETTE, {{1, 0x00F8}}, {{0, 3}});
  EXPECT_EQ(rig.driver.state().paletteWords[3], 0x00F8);
  const pc98::Rgb4 e = rig.machine.palette().analog[3];
  EXPECT_EQ(e.r, 15);
  EXPECT_EQ(e.g, 0);
  EXPECT_EQ(e.b, 8);
}

TEST(DriverPalette, IndexSixteenOrMoreChangesNothing) {
  Rig rig;
  const DriverState before = rig.driver.state();
  for (int index : {16, 255}) {
    rig.send16(DRV_PALETTE, {{1, 0x0FFF}}, {{0, index}});
    EXPECT_EQ(rig.driver.state().paletteWords, before.paletteWords);
  }
}

TEST(DriverClear, GraphicsFillsExactlyTheView) {
  Rig rig;
  rig.fillScreen(5);
  rig.view(100, 50, 199, 149);
  rig.send16(DRV_CLEAR, {}, {{0, 2}});
  int cleared = 0;
  for (int y = 0; y < 400; ++y)
    for (int x = 0; x < 640; ++x) {
      const bool inside = x >= 100 && x <= 199 && y >= 50 && y <= 149;
      if (rig.pixel(x, y) == 0) ++cleared;
      ASSERT_EQ(rig.pixel(x, y), inside ? 0 : 5) << x << "," << y;
    }
  EXPECT_EQ(cleared, 100 * 100);
}

TEST(DriverClear, TextBitClearsTheTextScreenAndHomesItsCursor) {
  Rig rig;
  rig.machine.console().putString("AB\r\nCD");
  rig.fillScreen(5);
  rig.send16(DRV_CLEAR, {}, {{0, 1}});
  EXPECT_EQ(rig.machine.memory().read16(pc98::AddressMap::kTextCodes), 0x0020);
  EXPECT_EQ(rig.machine.memory().read16(pc98::AddressMap::kTextCodes + 160 + 2), 0x0020);
  EXPECT_EQ(rig.machine.console().cursorRow(), 0);
  EXPECT_EQ(rig.machine.console().cursorColumn(), 0);
  EXPECT_EQ(rig.pixel(0, 0), 5);  // graphics untouched
}

TEST(DriverClear, ViewReachingOffTheScreenIsClamped) {
  Rig rig;
  rig.fillScreen(5);
  rig.view(-100, -100, 1000, 1000);
  rig.send16(DRV_CLEAR, {}, {{0, 2}});
  EXPECT_EQ(rig.litPixels(), 0);
}

TEST(DriverEntry, UnknownCodesDoNothingAndFigureHasTwoNumbers) {
  Rig rig;
  const DriverState before = rig.driver.state();
  RequestBlock b;
  b.set16(4, 10);
  b.set16(6, 10);
  b.set16(8, 7);
  b.set16(10, 2);
  for (uint16_t code : {15, 29, 31, 0xFFFF}) rig.send(code, b);
  EXPECT_EQ(rig.driver.state(), before);
  EXPECT_EQ(rig.litPixels(), 0);
  rig.send(DRV_FIGURE_ALIAS, b);
  EXPECT_EQ(rig.litPixels(), 11 * 11);
}

TEST(DriverEntry, CallerBlockIsCopied) {
  Rig rig;
  RequestBlock b;
  b.set16(0, 7);
  b.set16(2, 8);
  b.set8(4, 3);
  rig.send(DRV_PSET, b);
  b.set16(0, 100);  // the caller reuses its block at once
  EXPECT_EQ(rig.driver.state().request.get16(0), 7);
  EXPECT_EQ(rig.pixel(7, 8), 3);
}

}  // namespace
}  // namespace graphics::test
