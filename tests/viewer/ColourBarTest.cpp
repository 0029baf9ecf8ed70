// The colour bar, the scale with its three labels, and the count readout.
#include "viewer/ViewerRig.h"

namespace {

using namespace viewertest;

TEST(ColourBar, SixteenStripesFromIndexZeroAtTheBottom) {
  Rig rig;
  rig.initialise();
  rig.viewer().DRAW_COLOR_BAR(141, 71, 326);
  for (int i = 0; i < 16; ++i) {
    for (int y = 72 + 16 * i; y <= 71 + 16 * (i + 1) - (i < 15 ? 1 : 0); ++y) {
      ASSERT_EQ(rig.pixel(101, y), i) << "y " << y;
      ASSERT_EQ(rig.pixel(131, y), i) << "y " << y;
    }
  }
  EXPECT_EQ(rig.pixel(101, 71), 0) << "stripe 0 starts on the lower edge";
  EXPECT_EQ(
      rig.litPixels(100, 100, 60, 340) + rig.litPixels(132, 132, 60, 340) + rig.litPixels(101, 131, 328, 340),
      0);
}

// Ticks are the pixels x 95–97 at a label's height; the axis is x 97.
std::vector<int> ticks(const Rig& rig) {
  std::vector<int> found;
  for (int y = 0; y < 400; ++y)
    if (rig.pixel(95, y) == 15 && rig.pixel(96, y) == 15) found.push_back(y);
  return found;
}

TEST(Scale, TicksSitAtTheEdgesAndTheLevel) {
  struct Case {
    int32_t level, width;
    std::vector<int> ticks;
  };
  const Case cases[] = {
      {1500, 2000, {71, 199, 326}}, {500, 2000, {71, 135, 326}},  // 63.75 rounds to 64
      {9999, 9999, {71, 198, 326}},                               // 127.487… rounds to 127
      {-999, 100, {71, 326}},                                     // the level tick lies far below the view
      {0, 100, {71, 326}},                                        // on the lower tick
      {1000, 0, {71, 326}},  // a zero width puts the level on the lower tick
  };
  for (const Case& c : cases) {
    Rig rig;
    rig.initialise();
    rig.viewer().DRAW_SCALE(141, 71, 326, c.level, c.width);
    EXPECT_EQ(ticks(rig), c.ticks) << c.level << ", " << c.width;
    for (int y = 71; y <= 326; ++y) ASSERT_EQ(rig.pixel(97, y), 15) << "axis at y " << y;
  }
}

// Lit pixels of the label character k (0–4) at tick t.
int labelCharacter(const Rig& rig, int t, int k) {
  return rig.litPixels(52 + 8 * k, 59 + 8 * k, t - 4, t + 3);
}

TEST(Scale, LabelsShowAllFiveCharactersAndClearTheirArea) {
  Rig rig;
  rig.initialise();
  graphics::Interface& g = rig.program->graphics;
  g.GR_VIEW(0, 639, 0, 399);
  g.GR_COLOR(3);
  g.GR_BOX_FILL(40, 139, 45, 345);
  rig.viewer().DRAW_SCALE(141, 71, 326, 9999, 9999);
  // 5000 at the bottom, 14999 at the top, 9999 at the level: every character a digit.
  for (int k = 0; k < 5; ++k) EXPECT_GT(labelCharacter(rig, 326, k), 0) << "14999, character " << k;
  EXPECT_EQ(labelCharacter(rig, 71, 0), 0) << "5000 has one leading blank";
  EXPECT_GT(labelCharacter(rig, 71, 1), 0);
  // The cleared area is x 52–98, y 51–336; its surroundings keep their colour.
  for (int y = 45; y <= 345; ++y) {
    ASSERT_EQ(rig.pixel(51, y), 3) << y;
    ASSERT_EQ(rig.pixel(99, y), 3) << y;
  }
  EXPECT_EQ(rig.pixel(60, 50), 3);
  EXPECT_EQ(rig.pixel(60, 337), 3);
  EXPECT_EQ(rig.pixel(60, 51), 0);
  EXPECT_EQ(rig.pixel(98, 336), 0);
}

TEST(Scale, ALevelOnTheLowerTickCancelsItsLabel) {
  Rig rig;
  rig.initialise();
  rig.viewer().DRAW_SCALE(141, 71, 326, 0, 100);
  for (int k = 0; k < 5; ++k) EXPECT_EQ(labelCharacter(rig, 71, k), 0) << k;
  EXPECT_GT(labelCharacter(rig, 326, 2), 0) << "100 at the top";
}

TEST(MaxCount, ShowsTheLabelAndTheCountRightJustified) {
  struct Case {
    int32_t count;
    std::vector<bool> digits;  // characters 12–16 lit
  };
  const Case cases[] = {
      {32767, {true, true, true, true, true}},
      {0, {false, false, false, false, true}},
      {-5, {false, false, false, true, true}},
      {123456, {true, true, true, true, true}},  // asterisks
  };
  for (const Case& c : cases) {
    Rig rig;
    rig.initialise();
    graphics::Interface& g = rig.program->graphics;
    g.GR_VIEW(0, 639, 0, 399);
    g.GR_COLOR(5);
    g.GR_BOX_FILL(141, 396, 327, 337);
    rig.viewer().SHOW_MAX_COUNT(141, 396, 326, c.count);
    EXPECT_GT(rig.litPixels(141, 148, 328, 335), 0) << "M";
    for (int k = 0; k < 5; ++k) {
      const int x = 141 + 8 * (11 + k);
      EXPECT_EQ(rig.litPixels(x, x + 7, 328, 335) > 0, c.digits[static_cast<std::size_t>(k)])
          << c.count << ", " << k;
    }
    EXPECT_EQ(rig.pixel(300, 327), 5) << "the frame row stays";
    EXPECT_EQ(rig.pixel(300, 337), 5);
    EXPECT_EQ(rig.litPixels(141 + 8 * 16, 396, 328, 336), 0) << "the rest of the strip is cleared";
  }
}

}  // namespace
