#include <gtest/gtest.h>

#include <cstdlib>

#include "GraphicsRig.h"
#include "graphics/Raster.h"

namespace graphics::test {
namespace {

struct Line {
  int x1, y1, x2, y2;
};

void line(Rig& rig, Line l, uint8_t colour = 7, uint8_t shape = 0, uint8_t kind = 0, int style = 0xFFFF) {
  rig.send16(DRV_LINE, {{0, l.x1}, {2, l.y1}, {4, l.x2}, {6, l.y2}, {11, style}},
             {{8, colour}, {9, shape}, {10, kind}});
}

TEST(LineClip, EndPointsAndRounding) {
  struct Case {
    const char* what;
    Line in;
    ViewRect view;
    bool visible;
    Line out;
  };
  const ViewRect full{};
  const Case cases[] = {
      {"right end cut", {630, 10, 660, 10}, full, true, {630, 10, 639, 10}},
      {"left end cut, y interpolated", {-10, 0, 10, 20}, full, true, {0, 10, 10, 20}},
      {"order kept when drawn leftward", {660, 10, 630, 10}, full, true, {639, 10, 630, 10}},
      {"half rounds up", {0, 0, 4, 1}, {0, 0, 2, 399}, true, {0, 0, 2, 1}},
      {"minus half rounds down", {0, 10, 4, 9}, {0, 0, 2, 399}, true, {0, 10, 2, 9}},
      {"top cut, x interpolated", {0, -10, 20, 10}, full, true, {10, 0, 20, 10}},
      {"bottom cut", {5, 390, 5, 420}, full, true, {5, 390, 5, 399}},
      {"both ends cut", {-100, -100, 800, 800}, full, true, {0, 0, 399, 399}},
      {"wholly left", {-20, 5, -1, 50}, full, false, {}},
      {"wholly right", {640, 5, 700, 50}, full, false, {}},
      {"wholly above", {5, -5, 50, -1}, full, false, {}},
      {"below the view once the x cut has moved the start", {-10, 390, 20, 420}, {0, 0, 639, 395}, false, {}},
      {"x cut then y cut", {-10, 380, 20, 410}, {0, 0, 639, 395}, true, {0, 390, 5, 395}},
      {"missing a corner", {0, 5, 5, 0}, {4, 4, 10, 10}, false, {}},
      {"empty view", {0, 0, 10, 10}, {5, 0, 4, 399}, false, {}},
  };
  for (const Case& c : cases) {
    Point s{c.in.x1, c.in.y1}, e{c.in.x2, c.in.y2};
    const bool visible = clipLine(c.view, s, e);
    EXPECT_EQ(visible, c.visible) << c.what;
    if (visible && c.visible) {
      EXPECT_EQ(s, (Point{c.out.x1, c.out.y1})) << c.what;
      EXPECT_EQ(e, (Point{c.out.x2, c.out.y2})) << c.what;
    }
  }
}

TEST(LineDraw, VectorWalkPicture) {
  Rig rig;
  line(rig, {0, 0, 5, 2});
  EXPECT_EQ(rig.picture(0, 0, 6, 3), rows({"77.....", "..77...", "....77.", "......."}));
}

TEST(LineDraw, EveryLineReachesBothEndsWithOnePixelPerStep) {
  const Line lines[] = {{50, 50, 50, 50}, {50, 50, 60, 50}, {50, 50, 40, 53},
                        {50, 50, 57, 80}, {50, 50, 20, 20}, {50, 50, 51, 10},
                        {50, 50, 90, 49}, {50, 50, 43, 56}, {50, 50, 50, 0}};
  for (const Line& l : lines) {
    Rig rig;
    line(rig, l);
    EXPECT_EQ(rig.pixel(l.x1, l.y1), 7);
    EXPECT_EQ(rig.pixel(l.x2, l.y2), 7);
    EXPECT_EQ(rig.litPixels(), std::max(std::abs(l.x2 - l.x1), std::abs(l.y2 - l.y1)) + 1)
        << l.x1 << "," << l.y1 << " " << l.x2 << "," << l.y2;
  }
}

TEST(LineDraw, RightEdgeOfTheScreen) {
  Rig rig;
  line(rig, {630, 10, 660, 10});
  EXPECT_EQ(rig.picture(628, 10, 639, 10), "..7777777777\n");
  EXPECT_EQ(rig.litPixels(), 10);
}

TEST(LineStyle, PhaseStaysAnchoredToTheUnclippedStart) {
  Rig rig;
  line(rig, {-10, 0, 10, 20}, 7, 0, 1, 0xAAAA);
  EXPECT_EQ(rig.pixel(0, 10), 7);  // phase 10
  EXPECT_EQ(rig.pixel(1, 11), 0);
  EXPECT_EQ(rig.pixel(2, 12), 7);
  Rig cut;
  line(cut, {-2, 5, 20, 5}, 7, 0, 1, 0xF000);
  EXPECT_EQ(cut.picture(0, 5, 20, 5), "77............7777...\n");
}

TEST(LineStyle, KindZeroIsSolidAndZeroBitsLeaveThePixel) {
  Rig rig;
  rig.fillScreen(3);
  line(rig, {0, 0, 7, 0}, 7, 0, 0, 0x0000);
  line(rig, {0, 1, 7, 1}, 7, 0, 1, 0xCCCC);
  EXPECT_EQ(rig.picture(0, 0, 7, 1), rows({"77777777", "77337733"}));
}

TEST(LineStyle, PointLineUsesBitFifteen) {
  Rig rig;
  line(rig, {9, 9, 9, 9}, 5, 0, 1, 0x8000);
  line(rig, {11, 9, 11, 9}, 5, 0, 1, 0x7FFF);
  EXPECT_EQ(rig.picture(9, 9, 11, 9), "5..\n");
}

TEST(BoxOutline, EdgesInOrderAndDirection) {
  Rig rig;
  line(rig, {0, 0, 9, 5}, 7, 1, 1, 0xF0F0);
  EXPECT_EQ(rig.picture(0, 0, 9, 5),
            rows({"7777....77", "7........7", "7........7", "7........7", "..........", "7777....77"}));
}

TEST(BoxOutline, ClippedEdgeRotatesTheWordForTheEdgesAfterIt) {
  Rig rig;
  rig.view(2, 0, 639, 399);
  line(rig, {0, 0, 9, 5}, 7, 1, 1, 0xF0F0);
  EXPECT_EQ(rig.picture(0, 0, 9, 5),
            rows({"..77....77", "..........", "..........", "..........", ".........7", "......7777"}));
}

TEST(BoxOutline, EachEdgeStartsWithFourPixelsAtItsFirstCorner) {
  Rig rig;
  line(rig, {0, 0, 20, 10}, 7, 1, 1, 0xF0F0);
  // The corners (20, 0) and (20, 10) come from the right edge.
  EXPECT_EQ(rig.picture(0, 0, 20, 0), "7777....7777....77777\n");
  EXPECT_EQ(rig.picture(0, 10, 20, 10), "7777....7777....77777\n");
  for (int y = 0; y <= 10; ++y) {
    const bool on = (y % 8) < 4;
    EXPECT_EQ(rig.pixel(0, y), on || y == 10 ? 7 : 0) << y;
    EXPECT_EQ(rig.pixel(20, y), on || y == 10 ? 7 : 0) << y;
  }
}

TEST(FilledBox, Cases) {
  struct Case {
    const char* what;
    Line corners;
    uint8_t kind, colour, fill;
    int x1, y1, x2, y2;
  };
  const Case cases[] = {
      {"one pixel", {5, 5, 5, 5}, 0, 6, 0, 5, 5, 5, 5},
      {"corners given backwards", {100, 50, 20, 10}, 0, 6, 0, 20, 10, 100, 50},
      {"clipped to the screen", {600, 380, 700, 450}, 0, 6, 0, 600, 380, 639, 399},
  };
  for (const Case& c : cases) {
    Rig rig;
    line(rig, c.corners, c.colour, 2, c.kind, c.fill);
    int lit = 0;
    for (int y = 0; y < 400; ++y)
      for (int x = 0; x < 640; ++x)
        if (rig.pixel(x, y)) {
          ++lit;
          ASSERT_TRUE(x >= c.x1 && x <= c.x2 && y >= c.y1 && y <= c.y2) << c.what << " " << x << "," << y;
        }
    EXPECT_EQ(lit, (c.x2 - c.x1 + 1) * (c.y2 - c.y1 + 1)) << c.what;
  }
}

TEST(FilledBox, FillColourInsideRequestColourOutlineAndTheNextRequestOwnColour) {
  Rig rig;
  line(rig, {10, 10, 14, 13}, 2, 2, 1, 4);
  EXPECT_EQ(rig.picture(10, 10, 14, 13), rows({"22222", "24442", "24442", "22222"}));
  rig.send16(DRV_PSET, {{0, 0}, {2, 0}}, {{4, 0xFF}});
  EXPECT_EQ(rig.pixel(0, 0), 7);
  line(rig, {20, 20, 21, 21}, 2, 2, 1, 0xFF);
  EXPECT_EQ(rig.picture(20, 20, 21, 21), rows({"22", "22"}));
}

TEST(FilledBox, OutsideTheViewDrawsNoOutlineEither) {
  Rig rig;
  rig.view(100, 100, 200, 200);
  line(rig, {10, 10, 50, 50}, 7, 2, 0);
  line(rig, {10, 10, 300, 50}, 7, 2, 0);
  EXPECT_EQ(rig.litPixels(), 0);
}

TEST(FilledBox, ClippedFillAndOutlineStayInTheView) {
  Rig rig;
  rig.view(3, 3, 6, 6);
  line(rig, {0, 0, 5, 9}, 2, 2, 1, 4);
  EXPECT_EQ(rig.picture(0, 0, 7, 7), rows({"........", "........", "........", "...442..", "...442..",
                                           "...442..", "...442..", "........"}));
}

// An 8-row tile whose only pixel, colour 1, is column 0 of row 0.
Rig& withDotTile(Rig& rig) {
  rig.writeBytes(kBuffer, {0x80});
  return rig;
}

void tileBox(Rig& rig, Line l, uint8_t length) {
  rig.send16(DRV_LINE,
             {{0, l.x1}, {2, l.y1}, {4, l.x2}, {6, l.y2}, {14, kBuffer.offset}, {16, kBuffer.segment}},
             {{8, 2}, {9, 2}, {10, 2}, {13, length}});
}

TEST(TileBox, AnchoredAtTheViewsUpperLeftCorner) {
  for (int viewX1 : {0, 3}) {
    Rig rig;
    withDotTile(rig);
    rig.view(viewX1, 2, 639, 399);
    tileBox(rig, {0, 0, 20, 20}, 32);
    // Row 10 is tile row 0; the box's left edge lies outside the second view.
    std::string expected(21, '.');
    for (int x = 1; x < 20; ++x)
      if (x >= viewX1 && (x - viewX1) % 8 == 0) expected[x] = '1';
    expected[0] = viewX1 == 0 ? '2' : '.';
    expected[20] = '2';
    EXPECT_EQ(rig.picture(0, 10, 20, 10), expected + "\n") << viewX1;
    EXPECT_EQ(rig.picture(1, 11, 19, 11), std::string(19, '.') + "\n");
  }
}

TEST(TileBox, RowCountFromTheLengthAndZeroPixelsClear) {
  Rig rig;
  rig.fillScreen(5);
  rig.writeBytes(kBuffer, {0xFF, 0, 0, 0, 0x00, 0, 0, 0, 0xAA});  // 9 bytes: 2 rows, the rest ignored
  tileBox(rig, {0, 0, 9, 5}, 9);
  EXPECT_EQ(rig.picture(1, 1, 8, 4), rows({"........", "11111111", "........", "11111111"}));
}

TEST(TileBox, TileShorterThanOneRowIsRefusedWithoutOutline) {
  Rig rig;
  tileBox(rig, {0, 0, 9, 9}, 3);
  EXPECT_EQ(rig.status(), kRefused);
  EXPECT_EQ(rig.litPixels(), 0);
}

TEST(Pset, OnlyInsideTheView) {
  Rig rig;
  rig.view(10, 10, 20, 20);
  for (auto [x, y] : {std::pair{10, 10}, {20, 20}, {9, 15}, {21, 15}, {15, 9}, {15, 21}})
    rig.send16(DRV_PSET, {{0, x}, {2, y}}, {{4, 3}});
  EXPECT_EQ(rig.litPixels(), 2);
  EXPECT_EQ(rig.pixel(10, 10), 3);
  EXPECT_EQ(rig.pixel(20, 20), 3);
}

}  // namespace
}  // namespace graphics::test

namespace graphics::test {
namespace {

// Rightward rows are drawn a byte at a time; every start within a byte, length and style must give
// the pixels of the walk: pixel k of the clipped line takes style bit 15 − (k mod 16), with the
// phase counted from the unclipped start.
TEST(LineDraw, StyledRowsMatchTheWalkAtEveryPhase) {
  const uint16_t styles[] = {0xAAAA, 0xF0F0, 0x1234, 0x8001, 0x0000};
  for (uint16_t style : styles) {
    for (int x1 = -3; x1 < 20; ++x1) {
      // Short rows, and rows of many eight-byte steps with a part step after them.
      for (int length : {0, 3, 6, 9, 12, 15, 18, 21, 24, 27, 30, 33, 36, 39, 63, 64, 65, 127, 255, 300}) {
        Rig rig;
        const int viewLeft = 2;
        rig.view(viewLeft, 0, 639, 399);
        // The pixels the style leaves out keep a colour of their own in every plane.
        line(rig, {0, 7, 639, 7}, 10, 0, 0, 0xFFFF);
        line(rig, {x1, 7, x1 + length, 7}, 5, 0, 1, style);
        for (int x = viewLeft; x < 340; ++x) {
          const int k = x - x1;
          const bool inLine = x >= std::max(x1, viewLeft) && k >= 0 && k <= length;
          const bool drawn = inLine && (style & (0x8000 >> (k & 15))) != 0;
          ASSERT_EQ(rig.pixel(x, 7), drawn ? 5 : 10)
              << "style " << style << " x1 " << x1 << " length " << length << " x " << x;
        }
      }
    }
  }
}

}  // namespace
}  // namespace graphics::test
