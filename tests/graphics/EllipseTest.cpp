#include <gtest/gtest.h>

#include "GraphicsRig.h"

namespace graphics::test {
namespace {

struct Ellipse {
  int cx, cy, rx, ry;
  uint8_t colour = 7, flags = 0, fill = 0;
  int sx = 0, sy = 0, ex = 0, ey = 0;
};

void ellipse(Rig& rig, const Ellipse& e) {
  rig.send16(DRV_ELLIPSE,
             {{0, e.cx},
              {2, e.cy},
              {4, e.rx},
              {6, e.ry},
              {10, e.sx},
              {12, e.sy},
              {14, e.ex},
              {16, e.ey},
              {19, kBuffer.offset},
              {21, kBuffer.segment}},
             {{8, e.colour}, {9, e.flags}, {18, e.fill}});
}

// True when the lit pixels are symmetric about both axes through (cx, cy).
bool symmetric(const Rig& rig, int cx, int cy, int reach) {
  for (int dy = -reach; dy <= reach; ++dy)
    for (int dx = -reach; dx <= reach; ++dx)
      if (rig.pixel(cx + dx, cy + dy) != rig.pixel(cx - dx, cy + dy) ||
          rig.pixel(cx + dx, cy + dy) != rig.pixel(cx + dx, cy - dy))
        return false;
  return true;
}

TEST(Ellipse, SmallCircleByTheMidpointRule) {
  Rig rig;
  ellipse(rig, {20, 20, 2, 2});
  EXPECT_EQ(rig.picture(18, 18, 22, 22), rows({".777.", "7...7", "7...7", "7...7", ".777."}));
}

TEST(Ellipse, OutlinesReachTheirAxesAndAreSymmetric) {
  const Ellipse cases[] = {
      {100, 100, 30, 30}, {100, 100, 40, 12}, {100, 100, 7, 35}, {100, 100, 0, 6}, {100, 100, 9, 0}};
  for (const Ellipse& e : cases) {
    Rig rig;
    ellipse(rig, e);
    const int rx = std::max(e.rx, 1), ry = std::max(e.ry, 1);
    SCOPED_TRACE(testing::Message() << e.rx << " x " << e.ry);
    EXPECT_EQ(rig.pixel(100 + rx, 100), 7);
    EXPECT_EQ(rig.pixel(100 - rx, 100), 7);
    EXPECT_EQ(rig.pixel(100, 100 + ry), 7);
    EXPECT_EQ(rig.pixel(100, 100 - ry), 7);
    EXPECT_EQ(rig.pixel(100 + rx + 1, 100), 0);
    EXPECT_EQ(rig.pixel(100, 100 + ry + 1), 0);
    if (rx > 1 && ry > 1) {
      EXPECT_EQ(rig.pixel(100, 100), 0);
    }
    EXPECT_TRUE(symmetric(rig, 100, 100, 45));
  }
}

TEST(Ellipse, ZeroRadiiDrawTheCentre) {
  Rig rig;
  ellipse(rig, {50, 60, 0, 0});
  EXPECT_EQ(rig.litPixels(), 1);
  EXPECT_EQ(rig.pixel(50, 60), 7);
}

TEST(Ellipse, ClippedToTheView) {
  Rig rig;
  rig.view(0, 0, 100, 100);
  ellipse(rig, {100, 100, 20, 20, 7, 0x20, 4});
  for (int y = 0; y < 400; ++y)
    for (int x = 0; x < 640; ++x)
      if (rig.pixel(x, y)) {
        ASSERT_TRUE(x <= 100 && y <= 100) << x << "," << y;
      }
  EXPECT_EQ(rig.pixel(90, 90), 4);
  EXPECT_EQ(rig.pixel(100, 80), 7);
}

TEST(Ellipse, FilledWithTheFillColourInsideTheOutline) {
  Rig rig;
  ellipse(rig, {50, 50, 10, 6, 2, 0x20, 4});
  EXPECT_EQ(rig.pixel(50, 50), 4);
  EXPECT_EQ(rig.pixel(59, 50), 4);
  EXPECT_EQ(rig.pixel(60, 50), 2);
  EXPECT_EQ(rig.pixel(50, 44), 2);
  EXPECT_EQ(rig.pixel(61, 50), 0);
  EXPECT_TRUE(symmetric(rig, 50, 50, 12));
  Rig ff;
  ellipse(ff, {50, 50, 10, 6, 2, 0x20, 0xFF});  // FFh: the request colour
  EXPECT_EQ(ff.pixel(50, 50), 2);
}

TEST(Ellipse, ArcRunsCounterClockwiseFromStartToEnd) {
  Rig rig;
  ellipse(rig, {100, 100, 20, 20, 7, 0x0F, 0, 130, 100, 100, 50});  // from the right to straight up
  int lit = 0;
  for (int y = 70; y <= 130; ++y)
    for (int x = 70; x <= 130; ++x)
      if (rig.pixel(x, y)) {
        ++lit;
        ASSERT_TRUE(x >= 100 && y <= 100) << x << "," << y;
      }
  EXPECT_GT(lit, 20);
  EXPECT_EQ(rig.pixel(120, 100), 7);
  EXPECT_EQ(rig.pixel(100, 80), 7);
  Rig other;  // the other way round: three quarters
  ellipse(other, {100, 100, 20, 20, 7, 0x0F, 0, 100, 50, 130, 100});
  EXPECT_EQ(other.pixel(80, 100), 7);
  EXPECT_EQ(other.pixel(100, 120), 7);
  EXPECT_EQ(other.pixel(114, 86), 0);
}

TEST(Ellipse, SectorFillsItsWedgeAndDrawsItsRadii) {
  Rig rig;
  ellipse(rig, {100, 100, 20, 20, 2, 0x2F, 4, 130, 100, 100, 50});
  EXPECT_EQ(rig.pixel(108, 92), 4);
  EXPECT_EQ(rig.pixel(92, 108), 0);
  EXPECT_EQ(rig.pixel(92, 92), 0);
  EXPECT_EQ(rig.pixel(110, 100), 2);  // the radius to the start
  EXPECT_EQ(rig.pixel(100, 90), 2);   // the radius to the end
}

TEST(Ellipse, TiledFillAndShortTileRefused) {
  Rig rig;
  rig.writeBytes(kBuffer, {0xAA, 0, 0, 0, 0x55, 0, 0, 0});
  ellipse(rig, {100, 100, 10, 10, 2, 0x60, 8});
  EXPECT_EQ(rig.picture(98, 100, 101, 101), rows({"1.1.", ".1.1"}));  // anchored at the view (0, 0)
  Rig shortTile;
  ellipse(shortTile, {100, 100, 10, 10, 2, 0x60, 3});
  EXPECT_EQ(shortTile.status(), kRefused);
  EXPECT_EQ(shortTile.litPixels(), 0);
}

TEST(Ellipse, NegativeRadiusRefused) {
  Rig rig;
  ellipse(rig, {100, 100, -5, 10});
  EXPECT_EQ(rig.status(), kRefused);
  EXPECT_EQ(rig.litPixels(), 0);
}

}  // namespace
}  // namespace graphics::test
