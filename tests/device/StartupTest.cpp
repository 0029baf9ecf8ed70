/*
 * Checks how DEVICE_INIT and DEVICE_TERM take over and give back a simulated PC-98: graphics
 * check, line mode, text window, interrupt vectors, mouse and cross cursor. The tests drive the
 * library through the Device rig and then read the machine's memory, console, display and vectors
 * directly. State kept between calls matters: a second DEVICE_INIT without a DEVICE_TERM keeps
 * what the first one set up, while one after DEVICE_TERM starts anew.
 */
#include <string>

#include "DeviceRig.h"
#include "pc98/Bios.h"
#include "pc98/Console.h"
#include "pc98/Display.h"
#include "pc98/DosProcess.h"
#include "pc98/Grcg.h"
#include "pc98/Host.h"
#include "pc98/Keyboard.h"
#include "pc98/Memory.h"
#include "pc98/Mouse.h"

namespace {

using devicetest::Device;

pc98::MachineConfig withGraphics(pc98::GraphicsOption option) {
  pc98::MachineConfig config;
  config.graphics = option;
  return config;
}

// Gathers one pixel from the four planes: plane p gives bit p of the colour, and bit 7 of a byte
// is its leftmost pixel. For x = 18 that is byte 2 of the row with mask 0x80 >> 2 = 0x20.
int pixel(const pc98::Machine& m, int page, int x, int y) {
  int colour = 0;
  for (int p = 0; p < 4; ++p)
    if (m.memory().plane(page, p)[y * pc98::kPlaneRowBytes + x / 8] & (0x80 >> (x % 8))) colour |= 1 << p;
  return colour;
}

bool pagesEmpty(const pc98::Machine& m) {
  for (int page = 0; page < 2; ++page)
    for (int p = 0; p < 4; ++p)
      for (uint32_t i = 0; i < pc98::AddressMap::kPlaneBytes; ++i)
        if (m.memory().plane(page, p)[i] != 0) return false;
  return true;
}

TEST(Startup, RefusesMachinesWithoutTheSixteenColourFunction) {
  struct Case {
    pc98::GraphicsOption option;
    std::string secondLine;
  };
  const Case cases[] = {
      {pc98::GraphicsOption::Absent, "この機種・動作状況では使用できません."},
      {pc98::GraphicsOption::Off, "ディップSW1-8をONにして，システムを再起動して下さい."},
  };
  for (const Case& c : cases) {
    Device d(withGraphics(c.option));
    const uint32_t vector23 = d.machine.process().vector(0x23);
    // The refused start ends the program by throwing Halt, so returning from DEVICE_INIT at all is
    // the failure.
    try {
      d.device.DEVICE_INIT(20);
      ADD_FAILURE() << "the library started";
    } catch (const pc98::Halt& halt) {
      EXPECT_EQ(halt.status, 4);
    }
    EXPECT_TRUE(d.machine.process().ended());
    EXPECT_EQ(d.host.console,
              "\r\nこのプログラムは拡張グラフィック機能を使用します.\r\n" + c.secondLine + "\r\n");
    // Yellow while the two lines are written, normal afterwards.
    EXPECT_EQ(d.machine.memory().read16(pc98::AddressMap::kTextAttributes + 2 * 80), 0xC1);
    // Cells take 2 bytes and rows 80 cells, so 2 * 160 is the first cell of the third row. The
    // message opens with a line break, which puts its two lines on rows 2 and 3. 0xC1 is colour 6:
    // 6 * 32 + 1.
    EXPECT_EQ(d.machine.memory().read16(pc98::AddressMap::kTextAttributes + 2 * 160), 0xC1);
    EXPECT_EQ(d.machine.console().attribute(), 0xE1);
    // Nothing else is touched.
    EXPECT_FALSE(d.device.initialised());
    EXPECT_EQ(d.machine.console().lines(), 25);
    EXPECT_TRUE(d.machine.console().functionKeyLine());
    EXPECT_FALSE(d.machine.display().analog16);
    EXPECT_EQ(d.machine.process().vector(0x23), vector23);
    EXPECT_EQ(d.device.keyState().mousePresent, 0);
  }
}

TEST(Startup, LineModes) {
  struct Case {
    int32_t requested, lines;
  };
  // Only the low 16 bits of the request count: 0x10014 is 0x14 = 20. A request of 0 gives 25
  // lines.
  const Case cases[] = {{20, 20}, {25, 25}, {0, 25}, {0x10014, 20}};
  for (const Case& c : cases) {
    Device d;
    d.device.DEVICE_INIT(c.requested);
    int32_t count = 0;
    d.device.GET_LINES(count);
    EXPECT_EQ(count, c.lines) << c.requested;
    EXPECT_EQ(d.machine.console().lines(), c.lines) << c.requested;
    EXPECT_FALSE(d.machine.console().functionKeyLine()) << c.requested;
    int32_t top = 0, bottom = 0, left = 0, right = 0;
    d.device.GET_WINDOW(top, bottom, left, right);
    EXPECT_EQ(top, 1);
    EXPECT_EQ(bottom, c.lines);
    EXPECT_EQ(left, 1);
    EXPECT_EQ(right, 80);
    EXPECT_EQ(d.machine.bios().cursorOffset(), 0);
    EXPECT_TRUE(d.device.initialised());
    EXPECT_EQ(d.machine.grcg().mode, 0);
  }
}

TEST(Startup, HooksVectorsAndFindsTheMouse) {
  Device d;
  // Three different values, so that a handler restored to the wrong vector shows.
  d.machine.process().setVector(0x05, 0x1234'5678);
  d.machine.process().setVector(0x23, 0x2345'6789);
  d.machine.process().setVector(0x24, 0x3456'789A);
  d.device.DEVICE_INIT(20);
  EXPECT_EQ(d.machine.process().vector(0x05), device::Library::kBreakHandler);
  EXPECT_EQ(d.machine.process().vector(0x23), device::Library::kBreakHandler);
  EXPECT_EQ(d.machine.process().vector(0x24), device::Library::kCriticalErrorHandler);
  EXPECT_EQ(d.device.keyState().mousePresent, 1);
  d.device.DEVICE_TERM();
  EXPECT_EQ(d.machine.process().vector(0x05), 0x1234'5678u);
  EXPECT_EQ(d.machine.process().vector(0x23), 0x2345'6789u);
  EXPECT_EQ(d.machine.process().vector(0x24), 0x3456'789Au);
  // A second start keeps the handlers it found the first time.
  d.device.DEVICE_INIT(20);
  d.device.DEVICE_INIT(20);
  d.device.DEVICE_TERM();
  // Had the second start saved the vectors again, it would have saved the library's own handler,
  // and this would read kBreakHandler.
  EXPECT_EQ(d.machine.process().vector(0x05), 0x1234'5678u);
}

TEST(Startup, NoMouseIsNoError) {
  pc98::MachineConfig config;
  config.mouse = false;
  Device d(config);
  d.device.DEVICE_INIT(20);
  EXPECT_TRUE(d.device.initialised());
  EXPECT_EQ(d.device.keyState().mousePresent, 0);
}

TEST(Startup, CapturesTheCrossCursorAndLeavesTheScreenBlack) {
  Device d;
  d.device.DEVICE_INIT(20);
  const uint8_t* image = d.machine.memory().data(
      pc98::AddressMap::linear(device::Library::kCrossCursorSegment, device::Library::kCrossCursorOffset));
  // 17 × 17 pixels, 3 bytes per plane row, four plane rows per image row after a 4-byte header.
  const auto planeRow = [&](int row, int plane) { return image + 4 + row * 12 + plane * 3; };
  // Row 8 is the horizontal stroke of the cross, FF FF 80 for 17 pixels; the 0x80 in byte 1 is
  // pixel 8, the vertical stroke. Planes 0 to 2 carry it and plane 3 does not, which makes colour
  // 7. Row 8 of plane 2 starts at 4 + 96 + 6 = 106.
  for (int plane = 0; plane < 3; ++plane) {
    EXPECT_EQ(planeRow(8, plane)[0], 0xFF);
    EXPECT_EQ(planeRow(8, plane)[1], 0xFF);
    EXPECT_EQ(planeRow(8, plane)[2] & 0x80, 0x80);
    EXPECT_EQ(planeRow(0, plane)[0], 0x00);
    EXPECT_EQ(planeRow(0, plane)[1], 0x80);
    EXPECT_EQ(planeRow(16, plane)[1], 0x80);
  }
  EXPECT_EQ(planeRow(8, 3)[0], 0x00);
  // The area the cross was captured from must be black again on page 0; ASSERT stops at the first
  // lit pixel.
  for (int y = 10; y <= 26; ++y)
    for (int x = 10; x <= 26; ++x) ASSERT_EQ(pixel(d.machine, 0, x, y), 0) << x << "," << y;
  EXPECT_TRUE(d.machine.display().analog16);
}

TEST(Startup, SecondInitKeepsLineModeWindowAndMouse) {
  Device d;
  d.device.DEVICE_INIT(20);
  d.device.SET_WINDOW(3, 10, 5, 60);
  d.device.SET_CURSOR(7, 9);
  d.machine.mouse().move(40, 0);
  // Asks for 25 lines, which the started library ignores: the 20 lines, the window and the cursor
  // row set before are expected below.
  d.device.DEVICE_INIT(25);
  int32_t count = 0, top = 0, bottom = 0, left = 0, right = 0;
  d.device.GET_LINES(count);
  d.device.GET_WINDOW(top, bottom, left, right);
  EXPECT_EQ(count, 20);
  EXPECT_EQ(d.machine.console().lines(), 20);
  EXPECT_EQ(top, 3);
  EXPECT_EQ(bottom, 10);
  EXPECT_EQ(left, 5);
  EXPECT_EQ(right, 60);
  EXPECT_EQ(d.cursorRow(), 7);
  EXPECT_EQ(d.device.keyState().mousePresent, 1);
}

TEST(Startup, TermClearsAndRestoresTheDisplay) {
  Device d;
  d.device.DEVICE_INIT(20);
  // Colour 2 without effects is 2 * 32 + 1 = 0x41, the attribute expected to outlast DEVICE_TERM.
  d.device.SET_COLOR(2, 0);
  for (int page = 0; page < 2; ++page)
    for (int p = 0; p < 4; ++p) d.machine.memory().plane(page, p)[1234] = 0x5A;
  d.device.PUT_TEXT(5, 5, shared::textOf("TEXT"), 7, 0);
  d.device.DEVICE_TERM();
  EXPECT_TRUE(pagesEmpty(d.machine));
  for (int column = 5; column <= 8; ++column) EXPECT_EQ(d.code(5, column), 0x20);
  EXPECT_FALSE(d.machine.display().analog16);
  EXPECT_EQ(d.machine.console().lines(), 25);
  EXPECT_TRUE(d.machine.console().functionKeyLine());
  EXPECT_FALSE(d.device.initialised());
  // Attributes and the output device survive.
  EXPECT_EQ(d.device.textState().currentAttribute, 0x41);
  EXPECT_EQ(d.device.textState().outputDevice, 1);
  // A later start begins again from the driver initialisation.
  d.device.DEVICE_INIT(20);
  EXPECT_EQ(d.machine.console().lines(), 20);
  EXPECT_TRUE(d.machine.display().analog16);
}

TEST(Startup, StopAndCopyDoNotEndTheProgram) {
  Device d;
  d.device.DEVICE_INIT(20);
  d.host.steps = {[](pc98::Machine& m) { m.keyboard().tap(0x60); },
                  [](pc98::Machine& m) { m.keyboard().type(0x2E, 0x03); },  // CTRL+C
                  [](pc98::Machine& m) { m.keyboard().tap(0x61); }};
  // Taken after the start, so only console output during the key reads would make a difference.
  const std::string consoleBefore = d.host.console;
  int32_t kind = 0, shift = 0, code = 0;
  d.device.GET_KEY(kind, shift, code);
  EXPECT_EQ(code, 0x6000);
  d.device.GET_KEY(kind, shift, code);
  // The scan code is in the high byte; the low byte is 0 although the key was typed with character
  // 03h.
  EXPECT_EQ(code, 0x2E00);
  d.device.GET_KEY(kind, shift, code);
  EXPECT_EQ(code, 0x6100);
  EXPECT_FALSE(d.machine.process().ended());
  EXPECT_EQ(d.host.console, consoleBefore);
}

}  // namespace
