#include <gtest/gtest.h>

#include "toolkit/ToolkitRig.h"

namespace {

using namespace toolkittest;

// Paints the whole of both pages in one colour, so that erasing and drawing in 0 show.
void paintBothPages(Kit& k, int colour) {
  for (int page : {1, 2}) {
    k.graphics.GR_SCREEN(page, 1);
    k.graphics.GR_COLOR(colour);
    k.graphics.GR_BOX_FILL(0, 639, 0, 399);
  }
  k.graphics.GR_SCREEN(1, 1);
  k.graphics.GR_COLOR(15);
}

void fillText(Kit& k, char c) {
  const std::string row(80, c);
  for (int r = 1; r <= 20; ++r) k.device.PUT_TEXT(r, 1, shared::textOf(row), 5, 0);
}

TEST(PanelFrame, FramesOnBothPagesAndRestoresThePen) {
  Kit k;
  k.plot.GRAPHICS_INIT(4, 1);
  k.graphics.GR_MOVE(100, 200);
  k.toolkit.PANEL_FRAME(3, 6, 1);
  EXPECT_EQ(k.toolkit.frameColour(), 15);
  for (int page : {0, 1}) {
    EXPECT_EQ(k.pixel(page, 489, 38), 15) << page;
    EXPECT_EQ(k.pixel(page, 636, 38), 15);
    EXPECT_EQ(k.pixel(page, 560, 38), 15);
    EXPECT_EQ(k.pixel(page, 560, 121), 15);
    EXPECT_EQ(k.pixel(page, 489, 80), 15);
    EXPECT_EQ(k.pixel(page, 560, 37), 0);
    EXPECT_EQ(k.pixel(page, 560, 122), 0);
    EXPECT_EQ(k.pixel(page, 560, 80), 0);
  }
  const auto& gr = k.graphics.state();
  EXPECT_EQ(gr.currentColour, 15);
  EXPECT_EQ(gr.lineStyle, 0xFFFF);
  EXPECT_EQ(gr.view, (graphics::ViewCopy{0, 486, 20, 360}));
  int32_t x = 0, y = 0;
  k.graphics.GR_WHERE(x, y);
  EXPECT_EQ(x, 100);
  EXPECT_EQ(y, 200);
  EXPECT_EQ(k.device.textState().windowTop, 2);
  EXPECT_EQ(k.device.textState().windowRight, 60);
}

TEST(PanelFrame, TitleLineOnTheBottomRowOfTheFirstRow) {
  Kit k;
  k.toolkit.PANEL_FRAME(3, 17, -1);
  for (int page : {0, 1}) {
    EXPECT_EQ(k.pixel(page, 560, 59), 15) << page;
    EXPECT_EQ(k.pixel(page, 560, 58), 0);
    EXPECT_EQ(k.pixel(page, 560, 341), 15);
  }
}

TEST(PanelFrame, FrameColourIsZeroUntilAFrameStyleSetsIt) {
  Kit k;
  k.plot.GRAPHICS_INIT(4, 4);
  paintBothPages(k, 5);
  k.toolkit.PANEL_FRAME(3, 6, 2);
  EXPECT_EQ(k.pixel(0, 560, 38), 0);
  EXPECT_EQ(k.pixel(0, 560, 40), 5);
  k.toolkit.PANEL_FRAME(3, 6, 1);
  k.toolkit.PANEL_FRAME(8, 9, 2);
  EXPECT_EQ(k.pixel(1, 560, 138), 15);
}

TEST(PanelFrame, EraseStyleClearsOnlyItsBlock) {
  Kit k;
  k.plot.GRAPHICS_INIT(4, 4);
  paintBothPages(k, 5);
  fillText(k, 'x');
  k.toolkit.PANEL_FRAME(15, 17, 0);
  for (int page : {0, 1}) {
    EXPECT_EQ(k.pixel(page, 560, 278), 0) << page;  // two pixel rows above row 15
    EXPECT_EQ(k.pixel(page, 560, 341), 0);
    EXPECT_EQ(k.pixel(page, 560, 277), 5);
    EXPECT_EQ(k.pixel(page, 560, 342), 5);
    EXPECT_EQ(k.pixel(page, 488, 300), 5);
    EXPECT_EQ(k.pixel(page, 637, 300), 5);
  }
  for (int row = 15; row <= 17; ++row) {
    EXPECT_EQ(k.row(row, 62, 80), "x" + std::string(18, ' ')) << row;
    EXPECT_EQ(k.attribute(row, 70), attributeOf(7, false));
  }
  EXPECT_EQ(k.row(14, 63, 63), "x");
  EXPECT_EQ(k.row(18, 63, 63), "x");
}

TEST(PanelClear, BlanksThePanelTextAndGraphics) {
  Kit k;
  k.plot.GRAPHICS_INIT(4, 4);
  paintBothPages(k, 5);
  fillText(k, 'x');
  k.graphics.GR_MOVE(30, 40);
  k.toolkit.PANEL_CLEAR();
  for (int page : {0, 1}) {
    EXPECT_EQ(k.pixel(page, 489, 20), 0) << page;
    EXPECT_EQ(k.pixel(page, 636, 360), 0);
    EXPECT_EQ(k.pixel(page, 488, 200), 5);
    EXPECT_EQ(k.pixel(page, 637, 200), 5);
    EXPECT_EQ(k.pixel(page, 560, 19), 5);
  }
  for (int row = 2; row <= 18; ++row) EXPECT_EQ(k.row(row, 62, 80), "x" + std::string(18, ' ')) << row;
  EXPECT_EQ(k.row(1, 63, 63), "x");
  EXPECT_EQ(k.row(19, 63, 63), "x");
  int32_t x = 0, y = 0;
  k.graphics.GR_WHERE(x, y);
  EXPECT_EQ(x, 30);
  EXPECT_EQ(y, 40);
  EXPECT_EQ(k.graphics.state().view, (graphics::ViewCopy{0, 486, 20, 360}));
}

TEST(Titles, ScreenTitleShowsThirteenBytesOverABlackBox) {
  Kit k;
  k.plot.GRAPHICS_INIT(4, 1);
  fillText(k, '.');
  k.toolkit.SCREEN_TITLE(shared::textOf("ABCDEFGHIJKLMNOPQRST"), 7, 2);
  EXPECT_EQ(k.row(1, 1, 17), ". ABCDEFGHIJKLM..");
  EXPECT_EQ(k.attribute(1, 2), attributeOf(7, true));
  EXPECT_EQ(k.attribute(1, 15), attributeOf(7, true));
  EXPECT_EQ(k.attribute(1, 16), attributeOf(5, false));
  for (int page : {0, 1}) {
    EXPECT_EQ(k.pixel(page, 8, 1), 0) << page;  // the stripes are gone under the title
    EXPECT_EQ(k.pixel(page, 110, 18), 0);
    EXPECT_EQ(k.pixel(page, 6, 1), 15);
    EXPECT_EQ(k.pixel(page, 112, 1), 15);
    EXPECT_EQ(k.pixel(page, 8, 0), 15);
    EXPECT_EQ(k.pixel(page, 8, 19), 15);
  }
  EXPECT_EQ(k.graphics.state().currentColour, 0);
  k.toolkit.SCREEN_TITLE(shared::textOf("   "), 6, 0);
  EXPECT_EQ(k.row(1, 1, 17), ".              ..");
  EXPECT_EQ(k.attribute(1, 15), attributeOf(6, false));
}

TEST(Titles, PanelTitleWritesTheTrimmedTextOverABar) {
  Kit k;
  k.plot.GRAPHICS_INIT(4, 1);
  fillText(k, '.');
  k.toolkit.PANEL_TITLE(shared::textOf(" TITLE      "), 7, 2);
  EXPECT_EQ(k.row(1, 62, 80), ". TITLE           .");
  EXPECT_EQ(k.attribute(1, 79), attributeOf(7, true));
  EXPECT_EQ(k.attribute(1, 80), attributeOf(5, false));
  for (int page : {0, 1}) {
    EXPECT_EQ(k.pixel(page, 496, 1), 0) << page;
    EXPECT_EQ(k.pixel(page, 628, 18), 0);
    EXPECT_EQ(k.pixel(page, 494, 1), 15);
    EXPECT_EQ(k.pixel(page, 630, 1), 15);
  }
}

TEST(ClearArea, CodeTwoBlanksTheHintRowOnly) {
  Kit k;
  k.plot.GRAPHICS_INIT(4, 1);
  fillText(k, 'x');
  k.device.SET_WINDOW(3, 9, 5, 50);
  k.toolkit.CLEAR_AREA(2);
  EXPECT_EQ(k.row(20), std::string(80, ' '));
  EXPECT_EQ(k.attribute(20, 1), 0xE1);
  EXPECT_EQ(k.row(19, 1, 1), "x");
  EXPECT_EQ(k.device.textState().windowTop, 3);
  EXPECT_EQ(k.device.textState().windowRight, 50);
  for (int code : {1, 3}) {
    k.toolkit.CLEAR_AREA(code);
    EXPECT_EQ(k.row(5, 1, 1), "x") << code;
  }
}

// Pixels set in the 8 × 8 cells of a row of characters drawn upward from interface y.
int litPixels(Kit& k, int x, int y, int width) {
  int lit = 0;
  for (int sy = 399 - y - 8; sy <= 399 - y; ++sy)
    for (int px = x; px < x + width; ++px) lit += k.pixel(0, px, sy) != 0;
  return lit;
}

TEST(GraphicText, DrawsByExclusiveOrAndAdvances) {
  Kit k;
  k.plot.GRAPHICS_INIT(4, 4);
  k.graphics.GR_MOVE(100, 100);
  k.toolkit.GRAPHIC_TEXT(1, shared::textOf("1234 "), 8);
  int32_t x = 0, y = 0;
  k.graphics.GR_WHERE(x, y);
  EXPECT_EQ(x, 132);
  EXPECT_EQ(y, 100);
  EXPECT_GT(litPixels(k, 100, 100, 32), 0);
  EXPECT_EQ(litPixels(k, 132, 100, 16), 0);
  EXPECT_EQ(k.graphics.state().currentColour, 15);
  k.graphics.GR_MOVE(100, 100);
  k.toolkit.GRAPHIC_TEXT(1, shared::textOf("1234 "), 8);
  EXPECT_EQ(litPixels(k, 100, 100, 40), 0);
}

}  // namespace
