#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "device/Library.h"
#include "graphics/Driver.h"
#include "graphics/Interface.h"
#include "pc98/Machine.h"
#include "plot/Plot.h"
#include "plot/Serial.h"

namespace {

constexpr int32_t kScreen = 1;
constexpr int32_t kSerialPlotter = 2;
constexpr int32_t kPrinter = 3;

struct RecordingHost : pc98::Host {
  void printerByte(uint8_t byte) override { printed.push_back(static_cast<char>(byte)); }
  void serialByte(uint8_t byte) override { serial.push_back(static_cast<char>(byte)); }
  std::string printed, serial;
};

// A fresh machine with every layer the plot routines reach, initialised and set to one device.
struct Rig {
  explicit Rig(int32_t device = kPrinter)
      : driver(machine),
        library(machine, driver),
        graphics(machine, driver,
                 {mousePresent,
                  {device::Library::kCrossCursorSegment, device::Library::kCrossCursorOffset},
                  {0x1020, 0x0000}}),
        plot(library, graphics, serial) {
    machine.setHost(&host);
    plot.GRAPHICS_INIT(0, 0);
    plot.selectPlotDevice(device);
  }
  // The lines sent so far on the printer, CR ending each.
  std::vector<std::string> printedLines() const { return linesOf(host.printed); }
  static std::vector<std::string> linesOf(const std::string& bytes) {
    std::vector<std::string> lines;
    std::string::size_type start = 0, end;
    while ((end = bytes.find('\r', start)) != std::string::npos) {
      lines.push_back(bytes.substr(start, end - start));
      start = end + 1;
    }
    return lines;
  }
  int pixel(int x, int y) const {  // interface coordinates, page 0
    const int sy = 399 - y;
    int colour = 0;
    for (int p = 0; p < 4; ++p) {
      if (machine.memory().plane(0, p)[sy * 80 + x / 8] & (0x80 >> (x % 8))) colour |= 1 << p;
    }
    return colour;
  }
  int litPixels() const {
    int count = 0;
    for (int y = 0; y < 400; ++y)
      for (int x = 0; x < 640; ++x) count += pixel(x, y) != 0;
    return count;
  }

  RecordingHost host;
  pc98::Machine machine;
  graphics::Driver driver;
  device::Library library;
  uint16_t mousePresent = 0;
  graphics::Interface graphics;
  plot::Serial serial{machine};
  plot::Plot plot;
};

TEST(WorldToDevice, ScalesHundredUnitsToTheHeightOfTheDeviceArea) {
  struct Case {
    int32_t device;
    float wx, wy;
    int32_t dx, dy;
  };
  const Case cases[] = {
      {kScreen, 0.0f, 0.0f, 0, 39},           {kScreen, 100.0f, 100.0f, 340, 379},
      {kScreen, 142.94118f, 50.0f, 486, 209},  // the right edge of the work area
      {kScreen, -10.0f, -0.1f, -34, 39},       // -0.34 rounds to 0
      {kPrinter, 3.375f, 2.9028f, 243, 209},  {kSerialPlotter, 100.0f, 100.0f, 7200, 7200},
      {kPrinter, -1.25f, 0.0f, -90, 0},
  };
  for (const Case& c : cases) {
    Rig rig(c.device);
    int32_t dx = 0, dy = 0;
    rig.plot.WORLD_TO_DEVICE(c.wx, c.wy, dx, dy);
    EXPECT_EQ(dx, c.dx) << c.wx;
    EXPECT_EQ(dy, c.dy) << c.wy;
  }
}

TEST(WorldToDevice, HugeAndInvalidPointsStayInTheIntegerRange) {
  Rig rig;
  int32_t dx = 0, dy = 0;
  rig.plot.WORLD_TO_DEVICE(1e30f, -1e30f, dx, dy);
  EXPECT_EQ(dx, std::numeric_limits<int32_t>::max());
  EXPECT_EQ(dy, std::numeric_limits<int32_t>::min());
  rig.plot.WORLD_TO_DEVICE(std::numeric_limits<float>::quiet_NaN(), 0.0f, dx, dy);
  EXPECT_EQ(dx, 0);
  // A point that does not fit a six-column field is sent as asterisks, not as wrong digits.
  rig.plot.PLOT_DRAW(1e30f, 1.0f);
  EXPECT_EQ(rig.printedLines().back(), "PD******    72;");
}

TEST(PlotterCommands, PenMovesGoOutRightAlignedInSixColumns) {
  Rig rig;
  rig.plot.PLOT_MOVE(1.0f, 2.0f);
  EXPECT_EQ(rig.plot.graphicsState().penDown, 0);
  rig.plot.PLOT_DRAW(3.375f, 2.9028f);
  EXPECT_EQ(rig.plot.graphicsState().penDown, 1);
  rig.plot.PLOT_MOVE_BY(-3.375f, -1.0f);
  EXPECT_FLOAT_EQ(rig.plot.plotterPosition().x, 0.0f);
  EXPECT_FLOAT_EQ(rig.plot.plotterPosition().y, 1.9028f);
  rig.plot.PLOT_DRAW(-20.0f, 0.0f);
  EXPECT_EQ(rig.printedLines(), (std::vector<std::string>{"PU    72   144;", "PD   243   209;",
                                                          "PU     0   137;", "PD -1440     0;"}));
  // The buffer is blanked after each line.
  for (uint8_t b : rig.plot.plotterSettings().commandBuffer) EXPECT_EQ(b, ' ');
}

TEST(PlotterCommands, SerialPlotterGetsTheSameLinesAsThePrinter) {
  Rig rig(kSerialPlotter);
  int32_t result = -1;
  rig.serial.SERIAL_OPEN(1, 2400, 8, 0, 1, 1000, result);
  ASSERT_EQ(result, plot::Serial::kReady);
  rig.plot.PLOT_DRAW(3.375f, 2.9028f);
  rig.plot.PLOT_LINE_TYPE(2);
  rig.plot.PLOT_SEND();
  EXPECT_EQ(rig.host.serial, "PD   243   209;\rLT     1  0.30;\r\r");
  EXPECT_EQ(rig.host.printed, "");
}

TEST(PlotterCommands, BlankBufferSendsOnlyCarriageReturn) {
  Rig rig;
  rig.plot.PLOT_SEND();
  EXPECT_EQ(rig.host.printed, "\r");
}

TEST(PlotterLineType, TableOfStylesAndCommands) {
  struct Case {
    int32_t n;
    uint16_t style;
    const char* command;
  };
  const Case cases[] = {{1, 0xFFFF, "LT;"},
                        {2, 0xCCCC, "LT     1  0.30;"},
                        {3, 0xFCFC, "LT     3  0.80;"},
                        {4, 0xFFE4, "LT     4  1.50;"},
                        {5, 0xFF24, "LT     6  1.80;"},
                        {6, 0xAAAA, "LT;"},
                        {7, 0xFFFF, "LT;"},
                        {99, 0xFFFF, "LT;"},
                        {-3, 0xFCFC, "LT     3  0.80;"},
                        {0, 0xFFFF, "LT;"}};
  for (const Case& c : cases) {
    Rig rig;
    rig.plot.PLOT_LINE_TYPE(c.n);
    EXPECT_EQ(rig.graphics.state().lineStyle, c.style) << c.n;
    EXPECT_EQ(rig.plot.penState().lineType, c.n < 0 ? -c.n : c.n);
    EXPECT_EQ(rig.printedLines(), std::vector<std::string>{c.command}) << c.n;
  }
  // Only devices 2 and up get the command; the screen style is set on every device.
  for (int32_t device : {kScreen, -1}) {
    Rig rig(device);
    rig.plot.PLOT_LINE_TYPE(4);
    EXPECT_EQ(rig.graphics.state().lineStyle, 0xFFE4);
    EXPECT_EQ(rig.host.printed, "") << device;
  }
}

TEST(PlotterClip, WindowCommandsFollowTheClipFlag) {
  Rig rig;
  rig.plot.PLOT_CLIP_ON();  // already on after initialisation
  EXPECT_EQ(rig.host.printed, "");
  rig.plot.PLOT_CLIP_OFF();
  EXPECT_EQ(rig.plot.graphicsState().clipFlag, 0);
  rig.plot.PLOT_CLIP_OFF();  // written, not sent
  rig.plot.PLOT_CLIP_ON();
  EXPECT_EQ(rig.plot.graphicsState().clipFlag, 1);
  EXPECT_EQ(rig.printedLines(),
            (std::vector<std::string>{"IW     0     0 10000  7200;", "IW     0    39   486   379;"}));
}

TEST(PlotterClip, OnTheScreenTheViewAndPositionAreRestored) {
  Rig rig(kScreen);
  rig.plot.PLOT_MOVE(10.0f, 20.0f);
  rig.plot.PLOT_CLIP_OFF();
  rig.graphics.GR_VIEW(0, 639, 0, 399);
  rig.graphics.GR_MOVE(600, 10);
  rig.plot.PLOT_CLIP_ON();
  EXPECT_EQ(rig.graphics.state().view, (graphics::ViewCopy{0, 486, 20, 360}));
  EXPECT_EQ(rig.graphics.state().currentPosition, (graphics::ScreenPoint{34, 399 - 107}));
  rig.graphics.GR_VIEW(0, 639, 0, 399);
  rig.plot.PLOT_CLIP_OFF();
  EXPECT_EQ(rig.graphics.state().view, (graphics::ViewCopy{0, 486, 20, 360}));
  EXPECT_EQ(rig.host.printed, "");
}

TEST(PlotterScreen, DrawsThroughTheGraphicsInterfaceClippedToTheWorkArea) {
  Rig rig(kScreen);
  rig.plot.PLOT_MOVE(0.0f, 10.0f);
  rig.plot.PLOT_DRAW(10.0f, 10.0f);  // device (0, 73) to (34, 73)
  for (int x = 0; x <= 34; ++x) EXPECT_EQ(rig.pixel(x, 73), 15) << x;
  EXPECT_EQ(rig.pixel(35, 73), 0);
  // From the current graphics position, wherever that was put.
  rig.graphics.GR_MOVE(100, 100);
  rig.plot.PLOT_DRAW(50.0f, 100.0f / 3.4f);  // to (170, 139)
  EXPECT_EQ(rig.pixel(100, 100), 15);
  EXPECT_EQ(rig.pixel(170, 139), 15);
  // Past the right edge of the work area nothing is drawn.
  rig.plot.PLOT_MOVE(140.0f, 5.0f);
  rig.plot.PLOT_DRAW(180.0f, 5.0f);
  EXPECT_EQ(rig.pixel(486, 56), 15);
  EXPECT_EQ(rig.pixel(487, 56), 0);
  EXPECT_EQ(rig.host.printed, "");
}

}  // namespace
