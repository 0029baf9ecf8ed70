#include <gtest/gtest.h>

#include <array>

#include "pc98/Bios.h"
#include "pc98/Clock.h"
#include "pc98/Display.h"
#include "pc98/Dos.h"
#include "pc98/DosProcess.h"
#include "pc98/DosTestFolder.h"
#include "pc98/Keyboard.h"
#include "pc98/Machine.h"
#include "pc98/Memory.h"
#include "pc98/Mouse.h"
#include "pc98/Palette.h"

namespace {

TEST(Memory, DrawingPageSwapKeepsBothPages) {
  pc98::Machine m;
  m.memory().write8(0xA8000, 0x11);
  m.out8(pc98::Display::kDrawingPagePort, 1);
  EXPECT_EQ(m.memory().read8(0xA8000), 0);
  m.memory().write8(0xA8000, 0x22);
  EXPECT_EQ(m.memory().plane(0, 0)[0], 0x11);
  EXPECT_EQ(m.memory().plane(1, 0)[0], 0x22);
  m.out8(pc98::Display::kDrawingPagePort, 0);
  EXPECT_EQ(m.memory().read8(0xA8000), 0x11);
}

TEST(Ports, AnalogPaletteTakesIndexThenGreenRedBlue) {
  pc98::Machine m;
  m.out8(pc98::Display::kColourModePort, pc98::Display::kAnalog16);
  m.out8(pc98::Palette::kPorts[0], 5);
  m.out8(pc98::Palette::kPorts[1], 0x0A);
  m.out8(pc98::Palette::kPorts[2], 0x03);
  m.out8(pc98::Palette::kPorts[3], 0x1F);
  const auto& e = m.palette().analog[5];
  EXPECT_EQ(e.g, 10);
  EXPECT_EQ(e.r, 3);
  EXPECT_EQ(e.b, 15);
}

TEST(Keyboard, TypedKeyIsDownUntilReadAndBufferHoldsSixteen) {
  pc98::Machine m;
  for (int i = 0; i < 17; ++i) m.keyboard().type(pc98::scan::kReturn, 0x0D);
  EXPECT_EQ(m.keyboard().count(), 16);
  EXPECT_TRUE(m.keyboard().isDown(0x1C));
  m.process().keyFlush();
  EXPECT_FALSE(m.keyboard().isDown(0x1C));
}

// A recording writes the keys the program read, and not those an emptying of the buffer dropped.
TEST(Keyboard, TakenCountsReadsAndNotTheEmptying) {
  pc98::Machine m;
  auto& keyboard = m.keyboard();
  for (int i = 0; i < 3; ++i) keyboard.type(pc98::scan::kReturn, 0x0D);
  pc98::KeyEntry entry;
  ASSERT_TRUE(keyboard.take(entry));
  m.process().keyFlush();
  EXPECT_EQ(keyboard.taken(), 1u);
  EXPECT_FALSE(keyboard.take(entry));
  EXPECT_EQ(keyboard.taken(), 1u);
}

TEST(Keyboard, TappedCopyIsSeenOnceInItsGroup) {
  pc98::Machine m;
  m.keyboard().tap(0x61);
  EXPECT_EQ(m.bios().keyStateGroup(0x0C), 0x02);
  EXPECT_EQ(m.bios().keyStateGroup(0x0C), 0x00);
}

TEST(Timer, VirtualClockRunsToTheDeadlineAndBeepIsRecorded) {
  pc98::Machine m;
  bool expired = false;
  m.bios().buzzerOn();
  m.bios().timerStart(30, [&] { expired = true; });
  while (!expired) m.bios().timerService();
  m.bios().buzzerOff();
  EXPECT_EQ(m.clock().nowMs(), 300u);
  ASSERT_EQ(m.bios().beeps().size(), 1u);
  EXPECT_EQ(m.bios().beeps()[0], 300u);
}

TEST(Timer, TheTonesLengthIsTheTimersWhateverTheClockDidBeforeIt) {
  pc98::Machine m;
  m.bios().buzzerOn();
  m.clock().advanceMs(7);  // the program held up between the buzzer and its timer
  m.bios().timerStart(50, [] {});
  EXPECT_TRUE(m.bios().buzzerSounding());
  EXPECT_EQ(m.bios().buzzerTimedMs(), 500u);
}

TEST(Mouse, MickeysBecomeUnitsAtTheRatio) {
  pc98::Machine m;
  m.mouse().reset();
  m.mouse().setRatio(12, 12);
  m.mouse().setPosition(320, 200);
  m.mouse().move(0, 18);
  EXPECT_EQ(m.mouseStatus().y, 212);
}

// The program sits at A:\MRIVIEW.EXE, so A: is there whatever else is given: the current directory
// unless a folder is named for it.
TEST(Drives, DriveAIsTheCurrentDirectoryUnlessNamed) {
  const dostest::TestFolder current, named, other;
  current.write("HERE", "current");
  named.write("HERE", "named");
  struct InFolder {
    explicit InFolder(const std::filesystem::path& folder) { std::filesystem::current_path(folder); }
    ~InFolder() { std::filesystem::current_path(previous); }
    std::filesystem::path previous = std::filesystem::current_path();
  } inCurrent(current.path());
  struct Case {
    std::vector<pc98::DriveMapping> drives;
    std::string_view expected;
  };
  for (const Case& c : {Case{{{'B', other.path()}}, "current"}, Case{{}, "current"},
                        Case{{{'B', other.path()}, {'A', named.path()}}, "named"}}) {
    pc98::MachineConfig config;
    config.drives = c.drives;
    pc98::Machine m(config);
    EXPECT_EQ(m.dos().currentDrive(), 0);
    uint16_t handle = 0, done = 0;
    ASSERT_EQ(m.dos().open("A:\\HERE", 0, handle), 0) << c.expected;
    std::array<uint8_t, 16> bytes{};
    m.dos().read(handle, bytes, done);
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + done), c.expected);
    m.dos().close(handle);
  }
}

}  // namespace
