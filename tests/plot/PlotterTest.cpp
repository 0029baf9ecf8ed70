#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "MachineRig.h"
#include "pc98/Host.h"
#include "pc98/Machine.h"
#include "pc98/Memory.h"
#include "pc98/Screen.h"
#include "plot/GraphicsSystem.h"
#include "plot/Serial.h"
#include "viewer/Program.h"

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
// The plot package here has the serial line that the plotter device sends to.
struct Rig : testrig::MachineWith<RecordingHost>, viewer::DeviceLayers {
  explicit Rig(int32_t plotDevice = kPrinter) : DeviceLayers(machine) {
    plot.GRAPHICS_INIT(0, 0);
    plot.selectPlotDevice(plotDevice);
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
      if (machine.memory().plane(0, p)[sy * pc98::kPlaneRowBytes + x / 8] & (0x80 >> (x % 8)))
        colour |= 1 << p;
    }
    return colour;
  }
  // Lit pixels of the work area (the bands lie outside it).
  int litPixels() const {
    int count = 0;
    for (int y = 39; y <= 379; ++y)
      for (int x = 0; x <= 486; ++x) count += pixel(x, y) != 0;
    return count;
  }

  plot::Serial serial{machine};
  plot::GraphicsSystem plot{device, graphics, serial};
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
  rig.plot.SERIAL_OPEN(1, 2400, 8, 0, 1, 1000, result);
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

TEST(PlotterInit, EveryRoutineInitialisesTheSystemFirst) {
  testrig::MachineWith<RecordingHost> on;
  viewer::DrawingLayers layers(on.machine);
  layers.plot.PLOT_DRAW(10.0f, 0.0f);
  EXPECT_EQ(layers.plot.graphicsState().plotDevice, 1);
  EXPECT_EQ(layers.plot.graphicsState().layoutMode, 3);
  EXPECT_EQ(layers.graphics.state().currentPosition, (graphics::ScreenPoint{34, 399 - 39}));
}

// Size 9 makes one grid unit of the font one world unit: 72 plotter units.
struct TextRig : Rig {
  explicit TextRig(int32_t plotDevice = kPrinter, int32_t mode = 1, float angle = 0.0f) : Rig(plotDevice) {
    plot.PLOT_TEXT_SIZE(9.0f);
    plot.PLOT_TEXT_MODE(mode);
    plot.setTextAngle(angle);
  }
};

TEST(PlotterText, StrokesOfALetterGoOutAsPenCommandsAfterASolidLine) {
  TextRig rig;
  rig.plot.PLOT_LINE_TYPE(3);
  rig.host.printed.clear();
  rig.plot.PLOT_TEXT(shared::textOf("A   "));
  EXPECT_EQ(rig.printedLines(),
            (std::vector<std::string>{"LT;", "PU    72     0;", "PD    72   504;", "PD   144   576;",
                                      "PD   432   576;", "PD   504   504;", "PD   504     0;",
                                      "PU    72   288;", "PD   504   288;"}));
  EXPECT_EQ(rig.graphics.state().lineStyle, 0xFFFF);
}

TEST(PlotterText, NinetyDegreesIsAnExactQuarterTurn) {
  TextRig rig(kPrinter, 1, 90.0f);
  rig.plot.PLOT_TEXT(shared::textOf("A"));
  EXPECT_EQ(rig.printedLines(),
            (std::vector<std::string>{"LT;", "PU     0    72;", "PD  -504    72;", "PD  -576   144;",
                                      "PD  -576   432;", "PD  -504   504;", "PD     0   504;",
                                      "PU  -288    72;", "PD  -288   504;"}));
}

TEST(PlotterText, ModesPlaceTheTextAroundThePosition) {
  // "AA" is 17 grid units wide; the capitals stand on y 4 and reach y 12. The first stroke of the
  // first A starts at grid (1, 4).
  struct Case {
    int32_t mode;
    const char* firstMove;
  };
  const Case cases[] = {{1, "PU   792  1440;"}, {2, "PU   792  1152;"}, {3, "PU   792   864;"},
                        {4, "PU   180  1440;"}, {5, "PU   180  1152;"}, {6, "PU   180   864;"},
                        {7, "PU  -432  1440;"}, {8, "PU  -432  1152;"}, {9, "PU  -432   864;"},
                        {0, "PU   792  1440;"}, {10, "PU   792  1440;"}};
  for (const Case& c : cases) {
    TextRig rig(kPrinter, c.mode);
    rig.plot.PLOT_MOVE(10.0f, 20.0f);
    rig.plot.PLOT_TEXT(shared::textOf("AA"));
    const auto lines = rig.printedLines();
    ASSERT_EQ(lines.size(), 1u + 1u + 2u * 8u) << c.mode;  // the move, LT;, two letters
    EXPECT_EQ(lines[2], c.firstMove) << c.mode;
    // The second A starts one cell (9 grid units) further on.
    EXPECT_EQ(std::stoi(lines[10].substr(2, 6)) - std::stoi(lines[2].substr(2, 6)), 9 * 72) << c.mode;
    // The text leaves the plot position where it was.
    EXPECT_FLOAT_EQ(rig.plot.plotterPosition().x, 10.0f);
    EXPECT_FLOAT_EQ(rig.plot.plotterPosition().y, 20.0f);
  }
}

TEST(PlotterText, CodesWithoutAGlyphAdvanceLikeTheBlank) {
  TextRig rig;
  const uint8_t text[] = {0x85, 0x01, 'A'};
  rig.plot.PLOT_TEXT(shared::Text(text));
  const auto lines = rig.printedLines();
  ASSERT_EQ(lines.size(), 9u);
  EXPECT_EQ(lines[1], "PU  1368     0;");
}

TEST(PlotterText, SizeZeroOrABlankTextDrawsNothing) {
  TextRig rig;
  rig.plot.PLOT_TEXT(shared::textOf("        "));
  rig.plot.PLOT_TEXT_SIZE(0.0f);
  rig.plot.PLOT_TEXT(shared::textOf("A"));
  EXPECT_EQ(rig.host.printed, "");

  TextRig screen(kScreen);
  screen.plot.PLOT_TEXT_SIZE(0.0f);
  screen.plot.PLOT_TEXT(shared::textOf("HI"));
  EXPECT_EQ(screen.litPixels(), 0);
}

TEST(PlotterText, OnTheScreenLettersAreDrawnSolidAndRecognisable) {
  // Size 45: one grid unit is 17 pixels; the baseline of the text at (10, 20) is device y 107.
  TextRig rig(kScreen);
  rig.plot.PLOT_TEXT_SIZE(45.0f);
  rig.plot.PLOT_LINE_TYPE(6);  // dotted, which text does not use
  rig.plot.PLOT_MOVE(10.0f, 20.0f);
  rig.plot.PLOT_TEXT(shared::textOf("HI"));
  auto x = [](int gx) { return 34 + 17 * gx; };
  auto y = [](int gy) { return 107 + 17 * (gy - 4); };
  // H: two full uprights and the bar between them at mid height.
  for (int gy : {4, 6, 8, 10, 12}) {
    EXPECT_EQ(rig.pixel(x(1), y(gy)), 15) << gy;
    EXPECT_EQ(rig.pixel(x(7), y(gy)), 15) << gy;
  }
  EXPECT_EQ(rig.pixel(x(4), y(8)), 15);
  EXPECT_EQ(rig.pixel(x(4), y(10)), 0);
  EXPECT_EQ(rig.pixel(x(4), y(6)), 0);
  // I: bars at the top and the baseline, an upright in the middle of the second cell.
  EXPECT_EQ(rig.pixel(x(11), y(12)), 15);
  EXPECT_EQ(rig.pixel(x(15), y(4)), 15);
  EXPECT_EQ(rig.pixel(x(13), y(8)), 15);
  EXPECT_EQ(rig.pixel(x(11), y(8)), 0);
  // Nothing else: H is 2 × 137 + 101 pixels, I 69 + 69 + 135.
  EXPECT_EQ(rig.litPixels(), 375 + 273);

  // The same text turned a quarter: uprights become rows, with no pixel more or less.
  TextRig turned(kScreen, 1, 90.0f);
  turned.plot.PLOT_TEXT_SIZE(45.0f);
  turned.plot.PLOT_MOVE(100.0f, 20.0f);
  turned.plot.PLOT_TEXT(shared::textOf("HI"));
  EXPECT_EQ(turned.litPixels(), 375 + 273);
  EXPECT_EQ(turned.pixel(340, 107 + 17), 15);               // the foot of the first upright of H
  EXPECT_EQ(turned.pixel(340 - 17 * 4, 107 + 17 * 4), 15);  // the middle of its bar
}

}  // namespace
