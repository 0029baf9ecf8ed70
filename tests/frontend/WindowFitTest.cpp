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
