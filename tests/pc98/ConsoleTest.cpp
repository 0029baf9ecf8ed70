#include <gtest/gtest.h>

#include <string>

#include "pc98/Bios.h"
#include "pc98/Console.h"
#include "pc98/Host.h"
#include "pc98/Machine.h"
#include "pc98/Memory.h"

namespace {

struct RecordingHost : pc98::Host {
  std::string text;
  void consoleText(std::string_view utf8) override { text += utf8; }
};

struct ConsoleTest : ::testing::Test {
  ConsoleTest() { machine.setHost(&host); }
  uint16_t code(int row, int column) const {
    return machine.memory().read16(pc98::AddressMap::kTextCodes + pc98::AddressMap::textCell(row, column));
  }
  uint16_t attribute(int row, int column) const {
    return machine.memory().read16(pc98::AddressMap::kTextAttributes + pc98::AddressMap::textCell(row, column));
  }
  void write(std::string_view bytes) {
    for (char c : bytes) console().put(static_cast<uint8_t>(c));
  }
  pc98::Console& console() { return machine.console(); }

  RecordingHost host;
  pc98::Machine machine;
};

TEST_F(ConsoleTest, LineModeAndFunctionKeyLineEscapes) {
  EXPECT_EQ(console().lines(), 25);
  EXPECT_TRUE(console().functionKeyLine());
  console().putString("\x1b[>3h\x1b[>1h$");
  EXPECT_EQ(console().lines(), 20);
  EXPECT_FALSE(console().functionKeyLine());
  console().putString("\x1b[>3l\x1b[>1l$");
  EXPECT_EQ(console().lines(), 25);
  EXPECT_TRUE(console().functionKeyLine());
  EXPECT_EQ(host.text, "");
}

TEST_F(ConsoleTest, StringOutputStopsAtDollarAndKeepsItsColours) {
  console().putString("\r\n\x1b[33mAB\r\n\x1b[mC$D");
  EXPECT_EQ(code(1, 0), 'A');
  EXPECT_EQ(code(1, 1), 'B');
  EXPECT_EQ(attribute(1, 0), 6 * 32 + 1);  // yellow, displayed
  EXPECT_EQ(code(2, 0), 'C');
  EXPECT_EQ(attribute(2, 0), 0xE1);
  EXPECT_EQ(code(2, 1), 0);
  EXPECT_EQ(host.text, "\r\nAB\r\nC");
  EXPECT_EQ(machine.bios().cursorOffset(), pc98::AddressMap::textCell(2, 1));
}

TEST_F(ConsoleTest, TwoByteCharacterTakesTwoCellsAsJis) {
  write("x\x8a\xbfy");  // the kanji for "kan", Shift-JIS 8ABFh, JIS 3441h
  EXPECT_EQ(code(0, 1), 0x4114);
  EXPECT_EQ(code(0, 2), 0xC114);
  EXPECT_EQ(code(0, 3), 'y');
  EXPECT_EQ(host.text, "x\xe6\xbc\xa2y");
}

TEST_F(ConsoleTest, TwoByteCharacterDoesNotSplitAcrossRows) {
  write(std::string(79, '-'));
  write("\x82\xa0");
  EXPECT_EQ(code(0, 79), 0);
  EXPECT_EQ(code(1, 0), 0x2204);
  EXPECT_EQ(code(1, 1), 0xA204);
  EXPECT_EQ(console().cursorColumn(), 2);
}

TEST_F(ConsoleTest, LineFeedScrollsAtTheLastConsoleRow) {
  struct Case {
    const char* mode;
    int bottom;
  };
  for (const Case c :
       {Case{"\x1b[>3h\x1b[>1h", 19}, Case{"\x1b[>3l\x1b[>1h", 24}, Case{"\x1b[>3l\x1b[>1l", 23}}) {
    pc98::Machine m;
    auto& con = m.console();
    for (char b : std::string(c.mode) + "top\r\nnext") con.put(static_cast<uint8_t>(b));
    m.memory().write16(pc98::AddressMap::kTextCodes + pc98::AddressMap::textCell(c.bottom + 1, 0), 'K');
    for (int i = 1; i < c.bottom; ++i) con.put('\n');
    EXPECT_EQ(con.cursorRow(), c.bottom);
    con.put('\n');
    EXPECT_EQ(con.cursorRow(), c.bottom) << c.bottom;
    EXPECT_EQ(m.memory().read16(pc98::AddressMap::kTextCodes), 'n') << c.bottom;
    EXPECT_EQ(m.memory().read16(pc98::AddressMap::kTextCodes + pc98::AddressMap::textCell(c.bottom, 0)), ' ');
    if (c.bottom < 24) {
      EXPECT_EQ(m.memory().read16(pc98::AddressMap::kTextCodes + pc98::AddressMap::textCell(c.bottom + 1, 0)), 'K');
    }
  }
}

TEST_F(ConsoleTest, FastOutputClearsHomesAndBacksUp) {
  write("abc\r\nde\b");
  EXPECT_EQ(console().cursorColumn(), 1);
  write("X");
  EXPECT_EQ(code(1, 1), 'X');
  console().put(0x1E);
  EXPECT_EQ(console().cursorRow(), 0);
  EXPECT_EQ(console().cursorColumn(), 0);
  EXPECT_EQ(code(0, 0), 'a');
  write("\r\n\x1a");
  for (int index : {0, 81, 24 * 80 + 79}) EXPECT_EQ(code(index / 80, index % 80), ' ');
  EXPECT_EQ(machine.bios().cursorOffset(), 0);
  // The screen's own clear and home codes mean something else on a host terminal.
  EXPECT_EQ(host.text, "abc\r\nde\bX\r\n");
}

TEST_F(ConsoleTest, OtherEscapesAreIgnoredWithoutLosingSync) {
  write("\x1b[2J\x1b[>5h\x1b=!!\x1b[1;2H\x1b[12;44;Zzz\x1b*a\x1b[3\x1b[33m");
  write("b");
  EXPECT_EQ(code(0, 0), 'z');
  EXPECT_EQ(code(0, 1), 'z');
  EXPECT_EQ(code(0, 2), 'a');
  EXPECT_EQ(code(0, 3), 'b');
  EXPECT_EQ(attribute(0, 3), 6 * 32 + 1);
  EXPECT_EQ(host.text, "zzab");
  EXPECT_EQ(console().lines(), 25);
}

TEST_F(ConsoleTest, LeadByteWithoutTrailIsDropped) {
  write("\x82\r\n");
  EXPECT_EQ(console().cursorRow(), 1);
  EXPECT_EQ(code(0, 0), 0);
  EXPECT_EQ(host.text, "\xef\xbf\xbd\r\n");
}

}  // namespace
