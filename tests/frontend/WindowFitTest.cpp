#include <gtest/gtest.h>

#include "frontend/window/WindowFit.h"

namespace {

using frontend::fitWindow;
using frontend::kMonitorPictureHeight;

struct FitCase {
  int scale, pictureHeight, usableWidth, usableHeight;
  int width, height, fittedScale;
};

void PrintTo(const FitCase& c, std::ostream* os) {
  *os << "--scale " << c.scale << ", " << c.pictureHeight << " lines, in " << c.usableWidth << " x "
      << c.usableHeight;
}

class WindowFitTest : public testing::TestWithParam<FitCase> {};

// The window never starts larger than the usable area, and never smaller than it must.
TEST_P(WindowFitTest, TheLargestWholeScaleThatFits) {
  const FitCase c = GetParam();
  const frontend::WindowFit fit = fitWindow(c.scale, c.pictureHeight, c.usableWidth, c.usableHeight);
  EXPECT_EQ(fit.width, c.width);
  EXPECT_EQ(fit.height, c.height);
  EXPECT_EQ(fit.scale, c.fittedScale);
  EXPECT_LE(fit.width, c.usableWidth);
  EXPECT_LE(fit.height, c.usableHeight);
}

INSTANTIATE_TEST_SUITE_P(
    Table, WindowFitTest,
    testing::Values(FitCase{2, 400, 1920, 1080, 1280, 800, 2},    // fits as asked
                    FitCase{4, 400, 1920, 1080, 1280, 800, 2},    // too large: 3 across, 2 down
                    FitCase{16, 400, 3840, 2160, 3200, 2000, 5},  // the height decides
                    FitCase{3, 400, 1920, 1200, 1920, 1200, 3},   // exactly the area
                    FitCase{2, kMonitorPictureHeight, 1920, 1080, 1280, 960, 2},
                    FitCase{2, kMonitorPictureHeight, 1024, 768, 640, 480, 1},
                    FitCase{1, 400, 480, 640, 480, 300, 0},  // smaller than one screen: the width touches
                    FitCase{1, 400, 800, 300, 480, 300, 0}   // the height touches
                    ),
    [](const auto& info) {
      const FitCase& c = info.param;
      return "scale" + std::to_string(c.scale) + "_height" + std::to_string(c.pictureHeight) + "_in" +
             std::to_string(c.usableWidth) + "x" + std::to_string(c.usableHeight);
    });

}  // namespace

namespace {

// A panel as wide as a tenth of the picture's height, as a stand-in for the window's own.
constexpr int panelFor(int height) {
  return height / 10 * 8;
}

TEST(WindowFitBeside, ThePanelCountsInTheWidthThatMustFit) {
  // Scale 2 with its panel (1280 + 640) does not fit 1800; scale 1 (640 + 320) does.
  constexpr auto kNarrow = frontend::fitWindowBeside(2, 400, 1800, 1000, panelFor);
  EXPECT_EQ(kNarrow.scale, 1);
  EXPECT_EQ(kNarrow.width, 960);
  EXPECT_EQ(kNarrow.height, 400);
  constexpr auto kWide = frontend::fitWindowBeside(2, 400, 1920, 1000, panelFor);
  EXPECT_EQ(kWide.scale, 2);
  EXPECT_EQ(kWide.width, 1920);
  // Not even scale 1 with its panel: the picture's fraction and the panel beside it.
  constexpr auto kTiny = frontend::fitWindowBeside(1, 400, 800, 600, panelFor);
  EXPECT_EQ(kTiny.scale, 0);
  EXPECT_LE(kTiny.width, 800);
  // Without a panel it is the plain fit.
  constexpr auto kNone = frontend::fitWindowBeside(4, 400, 1024, 768, [](int) { return 0; });
  EXPECT_EQ(kNone.scale, 1);
  EXPECT_EQ(kNone.width, 640);
}

TEST(WindowFitBeside, ThePanelNarrowsSoThatThePictureKeepsAWholeScale) {
  struct Case {
    int width, height, wanted, beside;
  };
  const Case cases[] = {
      {978, 400, 338, 338},    // the window's own size
      {1024, 768, 408, 384},   // full screen: scale 1 and a narrower panel
      {1688, 800, 408, 408},   // scale 2 with the whole panel
      {1400, 800, 408, 408},   // scale 2 does not leave 288: scale 1 with the whole panel
      {700, 400, 338, 338},    // not even scale 1 with the least panel: half the window at most
      {600, 400, 338, 300},
      {1024, 768, 0, 0},       // hidden
  };
  for (const Case& c : cases)
    EXPECT_EQ(frontend::panelBeside(c.width, c.height, 400, c.wanted, 288), c.beside)
        << c.width << " x " << c.height;
}

}  // namespace
