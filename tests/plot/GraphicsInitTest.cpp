#include <gtest/gtest.h>

#include "plot/ScreenRig.h"
#include "pc98/Bios.h"
#include "pc98/Console.h"
#include "pc98/Display.h"
#include "pc98/Palette.h"

namespace {

using screentest::Screen;

// Screen rows of the bands: the title row above the work area, the strip below it.
constexpr int kUpperBand[] = {0, 19};
constexpr int kLowerBand[] = {361, 379};

TEST(GraphicsInit, StripedLayoutFillsTheRecordsAndTheScreen) {
  Screen s;
  s.plot.GRAPHICS_INIT(4, 1);
  const auto& state = s.plot.graphicsState();
  EXPECT_EQ(state.plotDevice, 1);
  EXPECT_EQ(state.layoutMode, 1);
  EXPECT_EQ(state.pageFlag, 1);
  EXPECT_EQ(state.clipFlag, 1);
  EXPECT_FLOAT_EQ(state.aspectRatio, 486.0f / 340.0f);
  const auto& layout = s.plot.screenLayout();
  EXPECT_EQ(layout.panelColour, 4);
  EXPECT_EQ(layout.panelLeftColumn, 63);
  EXPECT_EQ(layout.panelRightColumn, 79);
  const auto& panel = s.plot.panelAreas().panelArea;
  EXPECT_EQ((std::array{panel.x0, panel.x1, panel.y0, panel.y1}), (std::array{489, 636, 39, 379}));
  const auto& world = s.plot.worldWindow().currentWindow;
  EXPECT_FLOAT_EQ(world.xmax, 142.94118f);
  EXPECT_FLOAT_EQ(world.ymax, 100.0f);
  EXPECT_EQ(s.plot.penState().penColour, 15);
  EXPECT_EQ(s.plot.plotterSettings().commandBuffer[49], ' ');

  // Text window on the work area, cursor hidden, 20 lines.
  const auto& text = s.device.textState();
  EXPECT_EQ((std::array<int, 4>{text.windowTop, text.windowBottom, text.windowLeft, text.windowRight}),
            (std::array<int, 4>{2, 18, 1, 60}));
  EXPECT_FALSE(s.machine.bios().cursorVisible());
  EXPECT_EQ(s.machine.console().lines(), 20);

  // White stripes on every second pixel column across x 0–638, on both pages.
  for (int page : {0, 1}) {
    for (const int* band : {kUpperBand, kLowerBand}) {
      for (int sy : {band[0], band[1]}) {
        EXPECT_EQ(s.pixel(page, 0, sy), 15) << page << ' ' << sy;
        EXPECT_EQ(s.pixel(page, 1, sy), 0);
        EXPECT_EQ(s.pixel(page, 638, sy), 15);
        EXPECT_EQ(s.pixel(page, 639, sy), 0);
      }
    }
    EXPECT_EQ(s.pixel(page, 0, 20), 0);
    EXPECT_EQ(s.pixel(page, 0, 360), 0);
    EXPECT_EQ(s.pixel(page, 0, 380), 0);
  }
  EXPECT_EQ(s.machine.display().shownPage, 0);
  EXPECT_TRUE(s.machine.display().graphicsOn);
  EXPECT_EQ(s.machine.palette().analog[12].g, 11);
  EXPECT_EQ(s.machine.palette().analog[15].r, 15);

  const auto& gr = s.graphics.state();
  EXPECT_EQ(gr.currentColour, 15);
  EXPECT_EQ(gr.lineStyle, 0xFFFF);
  EXPECT_EQ(gr.view, (graphics::ViewCopy{0, 486, 20, 360}));
}

struct ModeCase {
  int32_t mode;
  int32_t layoutMode;
  int bandRight;  // last band pixel column, -1 for none
};

TEST(GraphicsInit, CheckerboardAndAbsentBandsByMode) {
  const ModeCase cases[] = {{0, 3, 486}, {5, 3, 486}, {-7, 3, 486}, {3, 3, 486}, {2, 2, 638}, {4, 4, -1}};
  for (const auto& c : cases) {
    Screen s;
    s.plot.GRAPHICS_INIT(0, c.mode);
    EXPECT_EQ(s.plot.graphicsState().layoutMode, c.layoutMode) << c.mode;
    EXPECT_EQ(s.plot.screenLayout().panelColour, 4);
    for (int page : {0, 1}) {
      if (c.bandRight < 0) {
        EXPECT_EQ(s.pixel(page, 10, 10), 0) << c.mode;
        EXPECT_EQ(s.pixel(page, 11, 10), 0) << c.mode;
        continue;
      }
      // Inside: colours 7 and 0 alternate; the outline in colour 0 closes the band.
      EXPECT_EQ(s.pixel(page, 10, 10) + s.pixel(page, 11, 10), 7) << c.mode;
      EXPECT_EQ(s.pixel(page, 10, 370) + s.pixel(page, 11, 370), 7) << c.mode;
      EXPECT_EQ(s.pixel(page, c.bandRight - 2, 10) + s.pixel(page, c.bandRight - 1, 10), 7) << c.mode;
      EXPECT_EQ(s.pixel(page, c.bandRight + 1, 10), 0) << c.mode;
      EXPECT_EQ(s.pixel(page, c.bandRight + 1, 11), 0) << c.mode;
      if (c.bandRight < 600) {
        EXPECT_EQ(s.pixel(page, 600, 10) + s.pixel(page, 601, 10), 0) << c.mode;
      }
    }
  }
}

// Mode 4 draws no bands, but both pages are still cleared: the bands of an earlier call go.
TEST(GraphicsInit, ModeFourClearsBothPagesOfAnEarlierCallsBands) {
  Screen s;
  s.plot.GRAPHICS_INIT(4, 1);
  s.plot.GRAPHICS_INIT(0, 4);
  for (int page : {0, 1}) {
    int lit = 0;
    for (int sy = 0; sy < 400; ++sy)
      for (int x = 0; x < 640; ++x) lit += s.pixel(page, x, sy) != 0;
    EXPECT_EQ(lit, 0) << page;
  }
}

TEST(GraphicsInit, NegativeModePaintsTheWorkAreaWhiteAndDrawsInBlack) {
  Screen s;
  s.plot.GRAPHICS_INIT(-6, -2);
  EXPECT_EQ(s.plot.screenLayout().panelColour, 6);
  EXPECT_EQ(s.plot.graphicsState().layoutMode, -2);
  EXPECT_EQ(s.plot.penState().penColour, 0);
  EXPECT_EQ(s.graphics.state().currentColour, 0);
  EXPECT_EQ(s.pixel(0, 200, 200), 15);
  EXPECT_EQ(s.pixel(0, 486, 20), 15);
  EXPECT_EQ(s.pixel(0, 487, 200), 0);
  // The line at x 638 from y 39 to 379: screen rows 20 to 360.
  EXPECT_EQ(s.pixel(0, 638, 20), 15);
  EXPECT_EQ(s.pixel(0, 638, 360), 15);
  EXPECT_EQ(s.pixel(0, 637, 200), 0);
  // Only the page shown was painted.
  EXPECT_EQ(s.pixel(1, 200, 200), 0);
}

TEST(GraphicsInit, ToolkitDefaultRunsOnlyOnce) {
  Screen s;
  s.plot.ensureInitialised();
  EXPECT_EQ(s.plot.graphicsState().layoutMode, 3);
  s.device.SET_WINDOW(1, 20, 1, 80);
  s.plot.ensureInitialised();
  EXPECT_EQ(s.device.textState().windowTop, 1);
  s.plot.GRAPHICS_INIT(4, 1);  // an explicit call runs everything again
  EXPECT_EQ(s.device.textState().windowTop, 2);
  EXPECT_EQ(s.plot.graphicsState().layoutMode, 1);
}

// The serial routines are plot routines too: each starts the graphics system when nothing has.
TEST(GraphicsInit, SerialRoutinesStartTheGraphicsSystemFirst) {
  {
    Screen s;
    int32_t result = -1;
    s.plot.SERIAL_OPEN(1, 2400, 8, 0, 1, 0, result);
    EXPECT_EQ(s.plot.graphicsState().plotDevice, 1);
    EXPECT_EQ(s.plot.graphicsState().layoutMode, 3);
    EXPECT_EQ(result, 9999) << "no serial line in this rig";
  }
  {
    Screen s;
    s.plot.SERIAL_SEND_LINE(1, shared::textOf("PU;"));
    EXPECT_EQ(s.plot.graphicsState().plotDevice, 1);
    EXPECT_EQ(s.device.textState().windowTop, 2);
  }
}

}  // namespace
