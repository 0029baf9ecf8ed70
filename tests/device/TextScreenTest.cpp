/*
 * Checks how the device library writes text cells, attributes and cursor positions on a simulated
 * PC-98 screen, plus three static text helpers. Tests call the library through the Device rig and
 * compare text memory, the library's own cursor and the BIOS cursor. fillScreen gives a cell the
 * code row * 256 + column, so an expected 0x040A names the cell that was at row 4, column 10, and
 * shows both what moved and what stayed. The window set by SET_WINDOW bounds scrolling and the
 * cursor controls.
 */
#include <string>

#include "DeviceRig.h"
#include "pc98/Bios.h"
#include "pc98/Memory.h"

namespace {

using devicetest::Device;
using shared::textOf;

// The character is JIS 34 41. Its first byte less 20h goes in the low byte and its second byte in
// the high one: 34h - 20h = 14h gives 0x4114. The right half is the same code with bit 15 set.
constexpr uint16_t kKanjiLeft = 0x4114;  // 漢, Shift-JIS 8A BF
const std::string kKanji = "\x8A\xBF";

TEST(TextScreen, KeyHintWithArrowsInYellow) {
  Device d;
  d.device.PUT_TEXT(20, 61, textOf("[ ],[ ],[RET],[ESC]"), 6, 0);
  EXPECT_EQ(d.machine.bios().cursorOffset(), d.hardwareCursorOf(20, 80));
  d.device.PUT_CODE(20, 62, 0x1E, 6);
  d.device.PUT_CODE(20, 66, 0x1F, 6);
  EXPECT_EQ(d.machine.bios().cursorOffset(), d.hardwareCursorOf(20, 80));  // PUT_CODE leaves it
  const std::string expected = "[\x1E],[\x1F],[RET],[ESC]";
  for (int i = 0; i < static_cast<int>(expected.size()); ++i) {
    EXPECT_EQ(d.code(20, 61 + i), static_cast<uint8_t>(expected[i])) << i;
    EXPECT_EQ(d.attribute(20, 61 + i), 0xC1) << i;
  }
}

TEST(TextScreen, CellCodes) {
  Device d;
  // Ten bytes fill ten cells: the kanji takes two, and 80h, A0h and FDh to FFh are no lead bytes,
  // so they stand alone. The NUL is added as its own string because a literal would end at it.
  const std::string text = kKanji + "\xB1\x80\xA0\xFD\xFE\xFF" + std::string(1, '\0') + "A";
  d.device.PUT_TEXT(1, 1, textOf(text), 7, 0);
  const uint16_t expected[] = {kKanjiLeft, kKanjiLeft | 0x8000, 0xB1, 0x80, 0xA0, 0xFD, 0xFE, 0xFF, 0x00,
                               0x41};
  for (int i = 0; i < 10; ++i) EXPECT_EQ(d.code(1, 1 + i), expected[i]) << i;
  EXPECT_EQ(d.cursorColumn(), 11);
}

TEST(TextScreen, LeadByteAtTheEndReadsNothingBeyond) {
  Device d;
  d.fillScreen();
  const std::string buffer = "AB" + kKanji;  // the view stops after the lead byte
  // The trail byte lies in memory just behind the 3-byte view, so a read beyond it would draw the
  // kanji in columns 3 and 4. The lone lead byte becomes a blank instead.
  d.device.PUT_TEXT(2, 1, shared::Text(reinterpret_cast<const uint8_t*>(buffer.data()), 3), 7, 0);
  EXPECT_EQ(d.code(2, 3), 0x20);
  EXPECT_EQ(d.code(2, 4), 0x0204);  // untouched
  EXPECT_EQ(d.cursorColumn(), 4);
}

// A character that finds only column 80 free leaves that cell alone and goes whole to column 1.
// PUT takes the next row for it; PUT_TEXT stays in its own row.
TEST(TextScreen, TwoByteCharacterNeverSplitsAcrossRows) {
  Device put;
  put.fillScreen();
  put.device.SET_CURSOR(3, 80);
  put.device.PUT(textOf(kKanji), 0);
  EXPECT_EQ(put.code(3, 80), 0x0350);
  EXPECT_EQ(put.code(4, 1), kKanjiLeft);
  EXPECT_EQ(put.code(4, 2), kKanjiLeft | 0x8000);

  Device positioned;
  positioned.fillScreen();
  positioned.device.PUT_TEXT(3, 80, textOf(kKanji), 7, 0);
  EXPECT_EQ(positioned.code(3, 80), 0x0350);
  EXPECT_EQ(positioned.code(3, 1), kKanjiLeft);
  EXPECT_EQ(positioned.code(3, 2), kKanjiLeft | 0x8000);
  EXPECT_EQ(positioned.code(4, 1), 0x0401);
}

TEST(TextScreen, PutLineEnds) {
  struct Case {
    int startColumn;
    std::string text;
    int lineEnd;
    int row, column;
  };
  // With line end 0 the cursor does not rest in column 80: a write ending in 79 or 80 goes on to
  // column 1 of the next row. Line end 1 returns to column 1, 2 also steps down a row, and 7 acts
  // as 0.
  const Case cases[] = {
      {77, "AB", 0, 5, 79},  // last cell in 78
      {78, "AB", 0, 6, 1},   // last cell in 79
      {79, "AB", 0, 6, 1},   // last cell in 80
      {10, "AB", 1, 5, 1},  {10, "AB", 2, 6, 1},
      {10, "AB", 7, 5, 12}, {10, "AB", 0x10002, 6, 1},  // only the low 16 bits count
  };
  for (const Case& c : cases) {
    Device d;
    d.device.SET_CURSOR(5, c.startColumn);
    d.device.PUT(textOf(c.text), c.lineEnd);
    EXPECT_EQ(d.cursorRow(), c.row) << c.startColumn << " " << c.lineEnd;
    EXPECT_EQ(d.cursorColumn(), c.column) << c.startColumn << " " << c.lineEnd;
    EXPECT_EQ(d.machine.bios().cursorOffset(), d.hardwareCursorOf(c.row, c.column));
  }
}

TEST(TextScreen, PutScrollsOnlyTheWindow) {
  Device d;
  d.fillScreen();
  d.device.SET_WINDOW(3, 6, 10, 20);
  d.device.SET_CURSOR(6, 10);
  // X lands in row 6, then the line end steps down from the window's last row, so the window
  // scrolls up by one.
  d.device.PUT(textOf("X"), 2);
  EXPECT_EQ(d.cursorRow(), 6);
  // The line end goes to column 1 of the screen, not to the window's left edge at 10.
  EXPECT_EQ(d.cursorColumn(), 1);
  EXPECT_EQ(d.code(3, 10), 0x040A);  // row 4 moved up
  EXPECT_EQ(d.code(5, 10), 'X');     // the written row moved up too
  EXPECT_EQ(d.code(3, 9), 0x0309);   // outside the window
  EXPECT_EQ(d.code(3, 21), 0x0315);
  EXPECT_EQ(d.code(7, 10), 0x070A);
  for (int column = 10; column <= 20; ++column) {
    EXPECT_EQ(d.code(6, column), 0x20);
    EXPECT_EQ(d.attribute(6, column), 0xE1);
  }
  EXPECT_EQ(d.code(6, 21), 0x0615);
}

TEST(TextScreen, NewLineInAOneRowWindowBlanksIt) {
  Device d;
  d.fillScreen();
  d.device.SET_WINDOW(4, 4, 1, 80);
  d.device.CONTROL(2);
  EXPECT_EQ(d.cursorRow(), 4);
  for (int column = 1; column <= 80; ++column) EXPECT_EQ(d.code(4, column), 0x20);
  EXPECT_EQ(d.code(3, 1), 0x0301);
  EXPECT_EQ(d.code(5, 1), 0x0501);
}

TEST(TextScreen, PutTextWrapsWithinItsRow) {
  Device d;
  d.fillScreen();
  std::string text(80, 'a');
  text += "bcdef";
  d.device.PUT_TEXT(7, 1, textOf(text), 2, 4);
  EXPECT_EQ(d.code(7, 1), 'b');
  EXPECT_EQ(d.code(7, 5), 'f');
  EXPECT_EQ(d.code(7, 6), 'a');
  EXPECT_EQ(d.code(8, 1), 0x0801);
  EXPECT_EQ(d.attribute(7, 1), 2 * 32 + 4 * 2 + 1);
  EXPECT_EQ(d.cursorRow(), 7);
  EXPECT_EQ(d.cursorColumn(), 6);
  EXPECT_EQ(d.device.textState().positionedWrite, 0);
  EXPECT_EQ(d.device.textState().currentAttribute, 0xE1);
}

TEST(TextScreen, PutFollowsPutTextAndPutCodeInColumn80Scrolls) {
  Device d;
  d.device.PUT_TEXT(2, 5, textOf("AB"), 7, 0);
  d.device.PUT(textOf("C"), 0);
  EXPECT_EQ(d.code(2, 7), 'C');

  d.fillScreen();
  d.device.SET_WINDOW(1, 20, 1, 80);
  // Writing the window's last cell scrolls at once: the code put at row 20 is found in row 19, and
  // the cursor starts the new row.
  d.device.PUT_CODE(20, 80, 0x1E, 6);
  EXPECT_EQ(d.cursorRow(), 20);
  EXPECT_EQ(d.cursorColumn(), 1);
  EXPECT_EQ(d.code(19, 80), 0x1E);
  EXPECT_EQ(d.code(20, 80), 0x20);
}

TEST(TextScreen, AttributeColoursAndEffects) {
  struct Case {
    int colour, effects;
    uint16_t attribute;
  };
  // The attribute is colour * 32 + effects * 2 + 1, with three bits of each: 9 and 10 become 1 and
  // 2, giving 32 + 4 + 1 = 0x25. A value of -1 keeps the present one, at first 7 and 0.
  const Case cases[] = {
      {-1, 2, 0xE5}, {4, -1, 0x81}, {-1, -1, 0xE1}, {9, 10, 0x25}, {0x10006, 0, 0xC1}, {0, 0, 0x01},
  };
  for (const Case& c : cases) {
    Device d;
    d.device.SET_COLOR(c.colour, c.effects);
    EXPECT_EQ(d.device.textState().currentAttribute, c.attribute) << c.colour << " " << c.effects;
    int32_t colour = -9, effects = -9;
    d.device.GET_COLOR(colour, effects);
    EXPECT_EQ(colour, (c.attribute >> 5) & 7);
    EXPECT_EQ(effects, (c.attribute >> 1) & 7);
  }
  Device d;
  d.device.SET_COLOR(4, 2);
  // Changes the effects alone: colour 4 stays from the call before, giving 128 + 8 + 1 = 0x89.
  d.device.SET_COLOR(-1, 4);
  EXPECT_EQ(d.device.textState().currentAttribute, 0x89);
  d.device.PUT(textOf("Z"), 0);
  EXPECT_EQ(d.attribute(1, 1), 0x89);
}

TEST(TextScreen, SetAttrRect) {
  struct Case {
    int underline, reverse, blink, hide, colour;
    uint16_t attribute;
  };
  // Underline adds 8, reverse 4, blink 2 and a cell that is not hidden 1, on top of colour * 32:
  // the second case is 128 + 8 = 0x88. A blink of 5 counts as set, while a hide of 2 leaves the
  // cell visible. Colour -1 gives 7, not the 4 the text was written in.
  const Case cases[] = {
      {0, 1, 0, 0, 7, 0xE5},
      {1, 0, 0, 1, 4, 0x88},
      {0, 0, 5, 2, -1, 0xE3},
      {0, 0, 0, 0, 2, 0x41},
      {0x100, 0x200, 0x400, 0x101, 7, 0xE0},  // flags: only the low 8 bits count
  };
  for (const Case& c : cases) {
    Device d;
    d.device.PUT_TEXT(5, 63, textOf("MENU"), 4, 0);
    d.device.SET_CURSOR(1, 1);
    d.device.SET_ATTR_RECT(5, 6, 63, 64, c.underline, c.reverse, c.blink, c.hide, c.colour);
    EXPECT_EQ(d.attribute(5, 63), c.attribute);
    EXPECT_EQ(d.attribute(6, 64), c.attribute);
    EXPECT_EQ(d.attribute(5, 65), 0x81);
    EXPECT_EQ(d.code(5, 63), 'M');
    EXPECT_EQ(d.cursorColumn(), 1);
    EXPECT_EQ(d.device.textState().currentAttribute, 0xE1);
  }
  Device d;
  d.fillScreen();
  d.device.SET_ATTR_RECT(6, 5, 1, 80, 0, 1, 0, 0, 7);  // empty
  d.device.SET_ATTR_RECT(1, 25, 9, 8, 0, 1, 0, 0, 7);
  EXPECT_EQ(d.attribute(5, 1), 0x41);
  EXPECT_EQ(d.attribute(1, 9), 0x41);
}

TEST(TextScreen, ControlClearsMovesAndIgnoresUnknownCodes) {
  Device d;
  d.fillScreen();
  d.device.SET_WINDOW(3, 5, 10, 20);
  d.device.SET_CURSOR(4, 15);
  for (int code : {12, -1, 0x7FFF}) {
    const uint16_t before = d.machine.bios().cursorOffset();
    // Offset 0x1234 is beyond the 80 x 25 cells, so even a rewrite of the unchanged cursor
    // position would be noticed.
    d.machine.bios().cursorTo(0x1234);
    d.device.CONTROL(code);
    EXPECT_EQ(d.machine.bios().cursorOffset(), 0x1234) << code;
    d.machine.bios().cursorTo(before);
  }
  // Code 0 blanks from the cursor to the window's right edge, 1 and 5 go to the right and left
  // edge, 3 goes to the top left corner, and 4 goes there and blanks the window.
  d.device.CONTROL(0);
  EXPECT_EQ(d.code(4, 14), 0x040E);
  EXPECT_EQ(d.code(4, 15), 0x20);
  EXPECT_EQ(d.code(4, 20), 0x20);
  EXPECT_EQ(d.code(4, 21), 0x0415);
  EXPECT_EQ(d.cursorColumn(), 15);
  d.device.CONTROL(1);
  EXPECT_EQ(d.cursorColumn(), 20);
  d.device.CONTROL(5);
  EXPECT_EQ(d.cursorColumn(), 10);
  d.device.SET_CURSOR(5, 12);
  d.device.CONTROL(3);
  EXPECT_EQ(d.cursorRow(), 3);
  EXPECT_EQ(d.cursorColumn(), 10);
  d.device.SET_CURSOR(5, 12);
  d.device.CONTROL(4);
  EXPECT_EQ(d.cursorRow(), 3);
  EXPECT_EQ(d.cursorColumn(), 10);
  EXPECT_EQ(d.machine.bios().cursorOffset(), d.hardwareCursorOf(3, 10));
  for (int row = 3; row <= 5; ++row) {
    EXPECT_EQ(d.code(row, 10), 0x20);
    EXPECT_EQ(d.code(row, 20), 0x20);
    EXPECT_EQ(d.code(row, 9), row * 256 + 9);
    EXPECT_EQ(d.code(row, 21), row * 256 + 21);
  }
  EXPECT_EQ(d.code(6, 10), 0x060A);
}

TEST(TextScreen, ControlRowOperations) {
  struct Case {
    int code, row;
    uint16_t expectRow3, expectRow4, expectRow5;  // column 10 after the operation
    int cursorRow;
  };
  // The high byte of an expected code tells the row the content came from. Deleting and inserting
  // blank the row they free, but a scroll by cursor movement leaves the old content there: up from
  // row 3 copies row 3 to row 4, and row 3 keeps 0x030A as well.
  const Case cases[] = {
      {6, 3, 0x040A, 0x050A, 0x0020, 3},   // delete row 3
      {6, 5, 0x030A, 0x040A, 0x0020, 5},   // delete the bottom row
      {11, 3, 0x0020, 0x030A, 0x040A, 3},  // insert before row 3
      {11, 5, 0x030A, 0x040A, 0x0020, 5},  // insert at the bottom
      {9, 4, 0x030A, 0x040A, 0x050A, 3},   // up
      {9, 3, 0x030A, 0x030A, 0x040A, 3},   // up at the top: content moves down
      {10, 4, 0x030A, 0x040A, 0x050A, 5},  // down
      {10, 5, 0x040A, 0x050A, 0x050A, 5},  // down at the bottom: content moves up
  };
  for (const Case& c : cases) {
    Device d;
    d.fillScreen();
    d.device.SET_WINDOW(3, 5, 10, 20);
    d.device.SET_CURSOR(c.row, 12);
    d.device.CONTROL(c.code);
    EXPECT_EQ(d.code(3, 10), c.expectRow3) << c.code << " " << c.row;
    EXPECT_EQ(d.code(4, 10), c.expectRow4) << c.code << " " << c.row;
    EXPECT_EQ(d.code(5, 10), c.expectRow5) << c.code << " " << c.row;
    EXPECT_EQ(d.code(4, 9), 0x0409);  // columns outside the window stay
    EXPECT_EQ(d.code(2, 10), 0x020A);
    EXPECT_EQ(d.code(6, 10), 0x060A);
    EXPECT_EQ(d.cursorRow(), c.cursorRow) << c.code << " " << c.row;
  }
}

TEST(TextScreen, CursorStepsOffRightHalves) {
  struct Case {
    int code, startColumn, column;
  };
  // 漢 at columns 5–6 and 20–21; the window ends at column 21.
  const Case cases[] = {
      {7, 4, 5},               // onto a left half: lands on it
      {7, 5, 7},               // onto a right half: one more
      {7, 20, 20},             // onto a right half at windowRight: back onto the left half
      {8, 7, 5},               // leftward onto a right half: onto its left half
      {8, 6, 5},   {8, 1, 1},  // at windowLeft
  };
  for (const Case& c : cases) {
    Device d;
    d.device.SET_WINDOW(1, 20, 1, 21);
    d.device.PUT_TEXT(2, 5, textOf(kKanji), 7, 0);
    d.device.PUT_TEXT(2, 20, textOf(kKanji), 7, 0);
    d.device.SET_CURSOR(2, c.startColumn);
    d.device.CONTROL(c.code);
    EXPECT_EQ(d.cursorColumn(), c.column) << c.code << " " << c.startColumn;
    EXPECT_EQ(d.machine.bios().cursorOffset(), d.hardwareCursorOf(2, c.column));
  }
}

// A character of the user-defined rows (F0h–FCh) or with a trail byte below 40h gives a left
// half with bit 15 set; at the window's left edge it must not push the cursor out of the window.
TEST(TextScreen, LeftHalfReadingAsRightHalfKeepsTheCursorInTheWindow) {
  for (const std::string_view character : {"\xF0\x9F", "\x8F\x0A"}) {
    for (const int code : {8, 7}) {
      Device d;
      // For the step right the window is one column wide, so the cursor has no other column to go
      // to.
      d.device.SET_WINDOW(1, 20, 10, code == 7 ? 10 : 21);
      d.device.PUT_TEXT(2, 10, textOf(character), 7, 0);
      // Row and column count from 0 here, so this is the cell at row 2, column 10. Without bit 15
      // in it the case would prove nothing, hence the ASSERT.
      ASSERT_NE(d.machine.memory().read16(pc98::AddressMap::kTextCodes + pc98::AddressMap::textCell(1, 9)) & 0x8000,
                0);
      d.device.SET_CURSOR(2, 10);
      d.device.CONTROL(code);
      EXPECT_EQ(d.cursorColumn(), 10) << code;
    }
  }
}

TEST(TextScreen, ScrollMovesTheWindowOnly) {
  struct Case {
    int direction;
    uint16_t row3, row4, row5;
  };
  // Unlike deleting a row, SCROLL does not blank the row it frees: after direction 1, rows 4 and 5
  // both hold 0x050A. Direction 3 does nothing.
  const Case cases[] = {
      {1, 0x040A, 0x050A, 0x050A}, {2, 0x030A, 0x030A, 0x040A}, {3, 0x030A, 0x040A, 0x050A}};
  for (const Case& c : cases) {
    Device d;
    d.fillScreen();
    d.device.SET_WINDOW(3, 5, 10, 20);
    d.device.SET_CURSOR(4, 11);
    const uint16_t hardware = d.machine.bios().cursorOffset();
    d.device.SCROLL(c.direction);
    EXPECT_EQ(d.code(3, 10), c.row3) << c.direction;
    EXPECT_EQ(d.code(4, 10), c.row4) << c.direction;
    EXPECT_EQ(d.code(5, 10), c.row5) << c.direction;
    EXPECT_EQ(d.code(3, 21), 0x0315);
    EXPECT_EQ(d.cursorRow(), 4);
    EXPECT_EQ(d.machine.bios().cursorOffset(), hardware);
  }
}

TEST(TextScreen, WindowAndCursorVisibility) {
  Device d;
  d.device.SET_WINDOW(2, 18, 63, 79);
  int32_t top = 0, bottom = 0, left = 0, right = 0;
  d.device.GET_WINDOW(top, bottom, left, right);
  EXPECT_EQ(top, 2);
  EXPECT_EQ(bottom, 18);
  EXPECT_EQ(left, 63);
  EXPECT_EQ(right, 79);
  EXPECT_EQ(d.machine.bios().cursorOffset(), d.hardwareCursorOf(2, 63));
  d.device.CURSOR_VISIBLE(1);
  EXPECT_TRUE(d.machine.bios().cursorVisible());
  d.device.CURSOR_VISIBLE(0x10000);
  EXPECT_FALSE(d.machine.bios().cursorVisible());
  d.device.CURSOR_VISIBLE(1);
  d.device.CURSOR_VISIBLE(0x100);  // a flag: its low 8 bits
  EXPECT_FALSE(d.machine.bios().cursorVisible());
}

TEST(TextScreen, OutputDeviceOtherThanScreenOrPrinterWritesNothing) {
  Device d;
  d.fillScreen();
  d.device.SET_OUTPUT(3);
  int32_t device = 0;
  d.device.GET_OUTPUT(device);
  EXPECT_EQ(device, 3);
  d.device.PUT(textOf("AB"), 2);
  EXPECT_EQ(d.code(1, 1), 0x0101);
  EXPECT_TRUE(d.host.printed.empty());
}

TEST(TextUtil, LenTrim) {
  using namespace std::literals;
  struct Case {
    std::string_view text;
    int32_t length;
  };
  // Trailing spaces and NULs are cut alike, in any mixture; those before the last other byte stay
  // in the length. The sv suffix keeps the NULs at which a plain literal would be cut.
  const Case cases[] = {
      {"AB        "sv, 2}, {"\0\0\0\0\0"sv, 0}, {""sv, 0}, {"  "sv, 0}, {" A \0 \0"sv, 2}, {"A\0B"sv, 3},
  };
  for (const Case& c : cases) EXPECT_EQ(device::Library::LEN_TRIM(textOf(c.text)), c.length) << c.text;
}

TEST(TextUtil, IsLead) {
  struct Case {
    std::string text;
    int32_t flag;
  };
  // Lead bytes are 81h to 9Fh and E0h to FCh, and the cases take both ends of each range. A lead
  // byte counts without its trail, and an empty text gives 0.
  const Case cases[] = {{kKanji, 1}, {"\x81", 1}, {"\x9F", 1}, {"\xE0", 1}, {"\xFC", 1}, {"\x80", 0},
                        {"\xA0", 0}, {"\xB1", 0}, {"\xFD", 0}, {"A", 0},    {"", 0}};
  for (const Case& c : cases) {
    int32_t flag = -1;
    device::Library::IS_LEAD(textOf(c.text), flag);
    EXPECT_EQ(flag, c.flag) << c.text;
  }
}

TEST(TextUtil, FixLeadingZero) {
  struct Case {
    std::string before, after;
  };
  // The zero takes the place of a blank, because the text cannot grow: in "  -.50" the minus moves
  // one place left to make room. Without a blank in front, as in "-.5", nothing changes.
  const Case cases[] = {
      {"  .50", " 0.50"}, {"  -.50", " -0.50"}, {" 12.5", " 12.5"}, {"-.5", "-.5"},
      {" .5", "0.5"},     {"   ", "   "},       {" -5", " -5"},     {"", ""},
  };
  for (const Case& c : cases) {
    std::string text = c.before;
    device::Library::FIX_LEADING_ZERO(
        shared::MutableText(reinterpret_cast<uint8_t*>(text.data()), text.size()));
    EXPECT_EQ(text, c.after) << '"' << c.before << '"';
  }
}

}  // namespace
