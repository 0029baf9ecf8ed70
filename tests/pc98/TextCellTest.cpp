#include <gtest/gtest.h>

#include <string>

#include "pc98/Console.h"
#include "pc98/Machine.h"
#include "pc98/Memory.h"
#include "pc98/TextCell.h"

namespace {

// The page reads the screen as text: what the console wrote comes back, a two-byte character
// once for its two cells, a cell not shown as a space.
TEST(TextRows, ReadBackWhatTheConsoleWrote) {
  pc98::Machine machine;
  machine.console().putString("\x1b[>3h$");        // 20 lines
  machine.console().putString("A\x88\x9f\xb1z$");  // A, 亜 (JIS 3021h), half-width ｱ, z
  machine.memory().write8(pc98::AddressMap::kTextAttributes + pc98::AddressMap::textCell(0, 4), 0xE0);
  const std::string rows = pc98::textRowsUtf8(machine);
  const std::string blank(80, ' ');
  std::string expected = "A亜ｱ " + blank.substr(5) + "\n";
  for (int row = 1; row < 20; ++row) expected += blank + "\n";
  EXPECT_EQ(rows, expected);

  // The reversed cells alone: a menu's bar.
  machine.memory().write8(pc98::AddressMap::kTextAttributes + pc98::AddressMap::textCell(0, 3), 0xE5);
  const std::string reversed = pc98::textRowsUtf8(machine, true);
  EXPECT_EQ(reversed.substr(0, reversed.find('\n')), "   ｱ" + blank.substr(4));
}

TEST(TextCell, BothHalvesOfATwoByteCharacterGiveItsJisCode) {
  const uint16_t left = pc98::leftHalfOfJis(0x3021);
  EXPECT_EQ(left, 0x2110);
  const pc98::TextCell a = pc98::decodeTextCell(left);
  const pc98::TextCell b = pc98::decodeTextCell(left | 0x8000);
  EXPECT_EQ(a.kind, pc98::TextCell::Kind::LeftHalf);
  EXPECT_EQ(b.kind, pc98::TextCell::Kind::RightHalf);
  EXPECT_EQ(a.code, 0x3021);
  EXPECT_EQ(b.code, 0x3021);
  EXPECT_EQ(pc98::decodeTextCell(0x00B1).kind, pc98::TextCell::Kind::OneByte);
  EXPECT_EQ(pc98::decodeTextCell(0x00B1).code, 0xB1);
}

}  // namespace
