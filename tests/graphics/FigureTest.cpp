#include <gtest/gtest.h>

#include "GraphicsRig.h"

namespace graphics::test {
namespace {

void figure(Rig& rig, int x1, int y1, int x2, int y2, int colour, int kind, int style, int mode) {
  rig.send16(DRV_FIGURE,
             {{0, x1}, {2, y1}, {4, x2}, {6, y2}, {8, colour}, {10, kind}, {12, style}, {14, mode}});
}

TEST(Figure, WriteModesTouchOnlyThePlanesOfTheColour) {
  struct Case {
    int mode, screen, colour, style;
    const char* row;
  };
  const Case cases[] = {
      {0, 6, 1, 0xFFFF, "7777"},                             // replace: plane 0 written, planes 1, 2 kept
      {0, 1, 1, 0xAAAA, "1.1."},                             // replace writes the zero bits too
      {1, 7, 1, 0xFFFF, "6666"},                             // complement
      {1, 7, 3, 0xCCCC, "4477"}, {2, 7, 2, 0xFFFF, "5555"},  // clear
      {3, 0, 8, 0xAAAA, "8.8."},                             // set
  };
  for (const Case& c : cases) {
    Rig rig;
    rig.fillScreen(static_cast<uint8_t>(c.screen));
    figure(rig, 0, 0, 3, 0, c.colour, 0, c.style, c.mode);
    EXPECT_EQ(rig.picture(0, 0, 3, 0), std::string(c.row) + "\n") << c.mode << " " << c.style;
    EXPECT_EQ(rig.pixel(4, 0), c.screen);
  }
}

TEST(Figure, PointsOrderedByXSoTheStyleStartsAtTheLeft) {
  Rig rig;
  figure(rig, 5, 0, 0, 0, 7, 0, 0xC000, 3);
  EXPECT_EQ(rig.picture(0, 0, 5, 0), "77....\n");
}

TEST(Figure, EqualPointsDrawNothing) {
  Rig rig;
  for (int kind : {0, 1, 2}) figure(rig, 5, 5, 5, 5, 7, kind, 0xFFFF, 0);
  EXPECT_EQ(rig.litPixels(), 0);
}

TEST(Figure, BoxOutlineVisitsEachCornerOnce) {
  Rig rig;
  figure(rig, 3, 2, 0, 0, 1, 1, 0xFFFF, 1);  // complement: a corner visited twice would vanish
  EXPECT_EQ(rig.picture(0, 0, 4, 3), rows({"1111.", "1..1.", "1111.", "....."}));
}

TEST(Figure, FlatBoxIsALine) {
  Rig rig;
  figure(rig, 0, 4, 5, 4, 1, 1, 0xFFFF, 1);
  EXPECT_EQ(rig.picture(0, 3, 5, 5), rows({"......", "111111", "......"}));
}

TEST(Figure, FilledBoxReplacesAllPlanesIgnoringTheMode) {
  Rig rig;
  rig.fillScreen(15);
  figure(rig, 1, 1, 3, 2, 2, 2, 0, 1);
  EXPECT_EQ(rig.picture(0, 0, 4, 3), rows({"FFFFF", "F222F", "F222F", "FFFFF"}));
}

TEST(Figure, NotClippedToTheViewButKeptOnTheScreen) {
  Rig rig;
  rig.view(100, 100, 110, 110);
  figure(rig, 630, 5, 700, 5, 7, 0, 0xFFFF, 0);
  figure(rig, -5, 0, 2, 0, 7, 2, 0, 0);
  EXPECT_EQ(rig.litPixels(), 10 + 3);
}

}  // namespace
}  // namespace graphics::test
