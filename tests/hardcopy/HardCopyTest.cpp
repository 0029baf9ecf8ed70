#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "hardcopy/HardCopy.h"
#include "HardCopyRig.h"
#include "pc98/Bios.h"
#include "pc98/CharacterGenerator.h"
#include "pc98/Keyboard.h"
#include "pc98/Memory.h"
#include "pc98/Screen.h"

namespace {

using hardcopytest::Bytes;
using hardcopytest::Rig;

const Bytes kTextSetup{0x1B, 0x63, 0x31, 0x1C, 0x42};
const Bytes kEject{0x0D, 0x0A, 0x0C, 0x00};

// What the display shows at a pixel: the text cell's glyph (in pixel rows 2–17 of a 20-row cell;
// inverted and with its blank rows filled when reversed) over the graphics.
struct ShownScreen {
  Rig& rig;
  bool graphics = true;
  int cellHeight = 20;  // 16 in the 25-line mode

  bool textDot(int x, int screenRow) const {
    const int row = screenRow / cellHeight, column = x / 8;
    const int glyphRow = screenRow % cellHeight - (cellHeight == 20 ? 2 : 0);
    const uint32_t offset = static_cast<uint32_t>(pc98::AddressMap::textCell(row, column));
    const uint16_t code = rig.machine.memory().read16(pc98::AddressMap::kTextCodes + offset);
    const bool reverse = rig.machine.memory().read8(pc98::AddressMap::kTextAttributes + offset) & 4;
    bool dot = false;
    if (glyphRow >= 0 && glyphRow < 16) {
      const uint8_t lo = code & 0xFF, hi = code >> 8;
      if (hi == 0) {
        dot = rig.machine.bios().fontPattern(0x8000 | lo).bits[glyphRow] & (0x80 >> (x % 8));
      } else {
        const pc98::Glyph g =
            rig.machine.bios().fontPattern(static_cast<uint16_t>((lo + 0x20) << 8 | (hi & 0x7F)));
        const int half = hi & 0x80 ? 1 : 0;  // right half of the character
        dot = g.bits[glyphRow * 2 + half] & (0x80 >> (x % 8));
      }
    }
    return dot != reverse;
  }
  bool dot(int x, int screenRow) const {
    int32_t colour = 0;
    if (graphics) {
      for (int p = 0; p < 4; ++p)
        colour |=
            (rig.machine.memory().plane(0, p)[pc98::kPlaneRowBytes * screenRow + x / 8] >> (7 - x % 8) & 1)
            << p;
    }
    return colour != 0 || textDot(x, screenRow);
  }
  // One printed line: `dots` screen rows from `first`, bit d the row first + d.
  Bytes line(int first, int dots) const {
    Bytes out = dots == 2 ? Bytes{0x1B, 'T', '0', '4', 0x1B, 'D'} : Bytes{0x1B, 'D', 0x1B, 'T', '1', '6'};
    for (uint8_t b : Bytes{0x0D, 0x1B, 'S', '0', '6', '4', '0'}) out.push_back(b);
    for (int x = 0; x < 640; ++x) {
      uint8_t column = 0;
      for (int d = 0; d < dots; ++d) column |= dot(x, first + d) ? 1 << d : 0;
      out.push_back(column);
    }
    out.push_back(0x0D);
    out.push_back(0x0A);
    return out;
  }
  Bytes hardCopy() const {
    const std::vector<std::pair<int, int>> lines =
        cellHeight == 20 ? std::vector<std::pair<int, int>>{{0, 2}, {2, 8}, {10, 8}, {18, 2}}
                         : std::vector<std::pair<int, int>>{{0, 8}, {8, 8}};
    Bytes out = kTextSetup;
    for (int top = 0; top < 400; top += cellHeight) {
      for (const auto& [first, dots] : lines) {
        const Bytes l = line(top + first, dots);
        out.insert(out.end(), l.begin(), l.end());
      }
    }
    out.insert(out.end(), kEject.begin(), kEject.end());
    out.insert(out.end(), kTextSetup.begin(), kTextSetup.end());
    return out;
  }
};

constexpr uint16_t kKanLeft = 0x4114, kKanRight = 0xC114;  // 漢, JIS 3441
constexpr uint8_t kWhite = 0xE1, kReverse = 0xE5;

void craftScreen(Rig& rig) {
  for (int x = 0; x < 640; ++x) rig.setPixel(x, 0, 3);  // top edge
  for (int y = 0; y < 400; ++y) rig.setPixel(y + 100, y, 8 + y % 8);
  rig.setPixel(639, 399, 1);
  rig.setCell(1, 1, 'M');
  rig.setCell(1, 2, 'R', kReverse);
  rig.setCell(1, 3, ' ', kReverse);
  rig.setCell(2, 10, kKanLeft);
  rig.setCell(2, 11, kKanRight);
  rig.setCell(5, 40, kKanLeft, kReverse);
  rig.setCell(5, 41, kKanRight, kReverse);
  rig.setCell(20, 80, 'Z', kReverse);
  rig.setCell(20, 1, 0xB1);  // half-width katakana
}

TEST(HardCopy, PrintsTheScreenAsShownAndEjectsThePage) {
  Rig rig;
  craftScreen(rig);
  rig.hardCopy.HARD_COPY();
  const Bytes expected = ShownScreen{rig}.hardCopy();
  ASSERT_EQ(rig.printer.bytes.size(), 5u + 80 * 655 + 4 + 5);
  EXPECT_TRUE(rig.printer.bytes == expected);
}

TEST(HardCopy, WithTheGraphicsDisplayOffOnlyTheTextIsPrinted) {
  Rig rig;
  craftScreen(rig);
  rig.switchGraphicsDisplay(false);
  rig.hardCopy.HARD_COPY();
  EXPECT_TRUE(rig.printer.bytes == (ShownScreen{rig, false}.hardCopy()));
}

TEST(HardCopy, With25TextLinesEachRowIsTwo8DotLines) {
  Rig rig;
  rig.device.DEVICE_INIT(25);
  craftScreen(rig);
  rig.setCell(25, 1, 'W', kReverse);
  rig.setCell(25, 80, kKanLeft);
  rig.hardCopy.HARD_COPY();
  ASSERT_EQ(rig.printer.bytes.size(), 5u + 50 * 655 + 4 + 5);
  EXPECT_TRUE(rig.printer.bytes == (ShownScreen{rig, true, 16}.hardCopy()));
}

TEST(HardCopy, CharacterCutOffAtColumn80NeitherOverrunsNorShiftsTheNextRow) {
  Rig rig;
  // 漢 begun in column 80 of row 3, its right half in the first cell of row 4.
  rig.setCell(3, 80, kKanLeft, kReverse);
  rig.setCell(4, 1, kKanRight);
  rig.setCell(4, 2, 'B');
  rig.setCell(6, 1, kKanRight, kReverse);  // a right half on its own
  rig.setCell(6, 2, 'C');
  rig.hardCopy.HARD_COPY();
  EXPECT_TRUE(rig.printer.bytes == ShownScreen{rig}.hardCopy());
}

TEST(HardCopy, KeysTypedMeanwhileAreGoneThenTheBeepAndTheScreenIsUntouched) {
  Rig rig;
  craftScreen(rig);
  const std::vector<uint8_t> screenBefore(rig.machine.memory().data(0xA0000),
                                          rig.machine.memory().data(0xA4000));
  std::vector<uint8_t> planesBefore(rig.machine.memory().plane(0, 0),
                                    rig.machine.memory().plane(0, 0) + 32000);
  rig.machine.keyboard().type(pc98::scan::kReturn, 0x0D);
  // Keys typed while the lines print and while the page is ejected.
  rig.printer.sent = [&](uint8_t byte) {
    if (rig.printer.bytes.size() == 1000) rig.machine.keyboard().type(pc98::scan::kUp, 0x00);
    if (byte == 0x0C) rig.machine.keyboard().type(pc98::scan::kDel, 0x00);
  };
  rig.hardCopy.HARD_COPY();
  EXPECT_EQ(rig.machine.keyboard().count(), 0);
  EXPECT_EQ(rig.machine.bios().beeps(), (std::vector<uint32_t>{500}));
  EXPECT_EQ(rig.device.textState().outputDevice, 1);
  EXPECT_EQ(std::vector<uint8_t>(rig.machine.memory().data(0xA0000), rig.machine.memory().data(0xA4000)),
            screenBefore);
  EXPECT_EQ(std::vector<uint8_t>(rig.machine.memory().plane(0, 0), rig.machine.memory().plane(0, 0) + 32000),
            planesBefore);
}

}  // namespace
