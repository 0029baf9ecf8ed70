/*
 * Drives the one-line field editor with scripted keys and checks the edited text, the ending key,
 * the beeps, the cursor and the display state left behind. Most tests go through runField, which
 * queues the steps, lets FIELD_EDIT change a local string in place and gathers the results. The
 * kind selects which characters are accepted: integer, real, file name, printable, or general text
 * with two-byte characters. Steps for the general kind need kSettle after typed text, or the next
 * key would be delivered too early.
 */
#include <gtest/gtest.h>

#include "toolkit/ToolkitRig.h"
#include "pc98/Bios.h"
#include "pc98/Host.h"
#include "pc98/Keyboard.h"

namespace {

using namespace toolkittest;

constexpr int kRow = 20, kCol = 14;

// The general class asks whether more keys wait once the typed ones are stored; that question is
// an idle point of the machine, where this step answers "nothing" instead of the next key.
const Step kSettle = [](pc98::Machine&) {};

struct FieldCase {
  const char* name;
  const char* text;  // the field's text, as wide as the field
  // 1 takes integers, 2 reals, 3 file names, 4 printable bytes and 5 general text. Adding 10
  // starts the cursor on the first position, so 13 is a file name field edited from its start. A
  // negative kind shows the field in reverse.
  int32_t kind;
  std::vector<Step> steps;
  const char* after;
  // RET comes back as KEY_RET when the text was changed, as -KEY_RET when it was not, and as 0
  // when the field is left blank. Other ending keys come back as they are.
  int32_t key;
  // Rows that leave this out still check that nothing beeped.
  int beeps = 0;
};

struct FieldRun {
  std::string text;
  // The shift result starts at -1 so that a returned 0 can be told from no result.
  int32_t key = 0, shift = -1;
  int cursorColumn = 0;
  std::size_t beeps = 0;
};

// The text is taken by value because the editor writes into its buffer. Its size serves as the
// field width, so callers pad the string with blanks to the width they want.
FieldRun runField(Kit& k, std::string text, int32_t kind, const std::vector<Step>& steps) {
  k.host.steps.assign(steps.begin(), steps.end());
  FieldRun run;
  k.toolkit.FIELD_EDIT(kRow, kCol, {reinterpret_cast<uint8_t*>(text.data()), text.size()},
                       static_cast<int32_t>(text.size()), kind, run.key, run.shift);
  run.text = text;
  run.cursorColumn = k.device.textState().cursorColumn;
  run.beeps = k.beeps().size();
  return run;
}

TEST(FieldEdit, ClassesOverwriteInsertAndEndingKeys) {
  const int32_t kRet = device::KEY_RET;
  // The cursor starts after the last non-blank character. In "  12" that is past the field, so a
  // typed 3 is refused, while one step left puts it on the 2 and gives "  13". In "ABCD" three
  // steps left reach B, and inserting X there gives "AXBC" with D pushed out. After CTRL+left, the
  // C still lands behind AB, which shows that the cursor did not move.
  const FieldCase cases[] = {
      {"typing after a full field beeps", "  12", 1, {typed("3"), key(kRet)}, "  12", -kRet, 1},
      {"left then a digit replaces", "  12", 1, {key(device::KEY_LEFT), typed("3"), key(kRet)}, "  13", kRet},
      {"a letter in an integer field", "1   ", 1, {typed("a"), key(kRet)}, "1   ", -kRet, 1},
      {"e is stored as E", "1   ", 2, {typed("e5"), key(kRet)}, "1E5 ", kRet},
      {"a comma in a real field", "1   ", 2, {typed(","), key(kRet)}, "1   ", -kRet, 1},
      {"file names in capitals", "    ", 3, {typed("ab.c"), key(kRet)}, "AB.C", kRet},
      {"no blank in a file name", "A   ", 3, {typed(" "), key(kRet)}, "A   ", -kRet, 1},
      {"any printable byte", "    ", 4, {typed(" ~"), key(kRet)}, " ~  ", kRet},
      {"insert pushes the rest right",
       "ABCD",
       3,
       {key(device::KEY_LEFT), key(device::KEY_LEFT), key(device::KEY_LEFT), key(device::KEY_INS), typed("X"),
        key(kRet)},
       "AXBC",
       kRet},
      {"HOME empties the field", "ABCD", 3, {key(device::KEY_HOME), key(kRet)}, "    ", 0},
      {"BS deletes", "ABCD", 3, {key(device::KEY_BS), key(kRet)}, "ABC ", kRet},
      {"SHIFT+left ends",
       "AB  ",
       3,
       {hold(pc98::scan::kShift), key(device::KEY_LEFT)},
       "AB  ",
       device::KEY_LEFT},
      {"SHIFT+DEL ends",
       "AB  ",
       3,
       {hold(pc98::scan::kShift), key(device::KEY_DEL)},
       "AB  ",
       device::KEY_DEL},
      {"CTRL+left does nothing",
       "AB  ",
       3,
       {hold(pc98::scan::kCtrl), key(device::KEY_LEFT), release(pc98::scan::kCtrl), typed("C"), key(kRet)},
       "ABC ",
       kRet},
      {"STOP changes nothing", "AB  ", 3, {key(device::KEY_STOP), key(kRet)}, "AB  ", -kRet},
      {"TAB ends", "AB  ", 3, {key(device::KEY_TAB)}, "AB  ", device::KEY_TAB},
      {"ROLL UP ends", "AB  ", 3, {key(device::KEY_ROLL_UP)}, "AB  ", device::KEY_ROLL_UP},
      {"ROLL DOWN ends", "AB  ", 3, {key(device::KEY_ROLL_DOWN)}, "AB  ", device::KEY_ROLL_DOWN},
      {"up ends", "AB  ", 3, {key(device::KEY_UP)}, "AB  ", device::KEY_UP},
      {"down ends", "AB  ", 3, {key(device::KEY_DOWN)}, "AB  ", device::KEY_DOWN},
      {"HELP ends", "AB  ", 3, {key(device::KEY_HELP)}, "AB  ", device::KEY_HELP},
      {"ESC ends", "AB  ", 3, {key(device::KEY_ESC)}, "AB  ", device::KEY_ESC},
      {"kind 13 starts on the first position", "ABCD", 13, {typed("X"), key(kRet)}, "XBCD", kRet},
  };
  for (const auto& c : cases) {
    Kit k;
    try {
      FieldRun run = runField(k, c.text, c.kind, c.steps);
      EXPECT_EQ(run.text, c.after) << c.name;
      EXPECT_EQ(run.key, c.key) << c.name;
      EXPECT_EQ(run.beeps, static_cast<std::size_t>(c.beeps)) << c.name;
    } catch (const pc98::Halt&) {
      ADD_FAILURE() << c.name << ": still waiting after the last key";
    }
  }
}

TEST(FieldEdit, CopyPrintsAndTheFieldStays) {
  Kit k;
  FieldRun run = runField(k, "AB  ", 3, {key(device::KEY_COPY), key(device::KEY_RET)});
  EXPECT_GT(k.machine.bios().printerBytes(), 0u);
  EXPECT_EQ(run.text, "AB  ");
  EXPECT_EQ(k.row(kRow, kCol, kCol + 3), "AB  ");
  // Printing does not count as a change to the text, so RET comes back negative.
  EXPECT_EQ(run.key, -device::KEY_RET);
}

TEST(FieldEdit, RefusedCharacterBeepsForThreeHundredMilliseconds) {
  Kit k;
  runField(k, "  12", 1, {typed("3"), key(device::KEY_RET)});
  // The list holds one length per beep, so this also checks that the refusal beeped once.
  EXPECT_EQ(k.beeps(), std::vector<uint32_t>{300});
}

TEST(FieldEdit, CursorStartsAfterTheTextAndEndsWhereItWas) {
  Kit k;
  FieldRun run = runField(k, "  12", 1, {key(device::KEY_LEFT), key(device::KEY_RET)});
  // The text ends at kCol + 3, so the cursor starts at kCol + 4 and one step left brings it back
  // to the 2.
  EXPECT_EQ(run.cursorColumn, kCol + 3);
  EXPECT_EQ(run.shift, 0);
  EXPECT_FALSE(k.machine.bios().cursorVisible());
}

TEST(FieldEdit, InsertModeMovesTheCursorOnToTheShiftedByte) {
  Kit k;
  FieldRun run = runField(k, "ABCD", 3,
                          {key(device::KEY_LEFT), key(device::KEY_LEFT), key(device::KEY_LEFT),
                           key(device::KEY_INS), typed("X"), key(device::KEY_RET)});
  // Three steps left from kCol + 4 reach the B at kCol + 1. The X takes that cell, B moves to kCol
  // + 2 and the cursor goes with it.
  EXPECT_EQ(run.cursorColumn, kCol + 2);  // on the B
}

TEST(FieldEdit, ShowsTheFieldAndRestoresWindowAndColour) {
  Kit k;
  k.plot.ensureInitialised();
  // The window and colour are set to unusual values first, and the field lies outside that window,
  // so the checks below show that the editor puts both back.
  k.device.SET_WINDOW(3, 9, 5, 50);
  k.device.SET_COLOR(2, 4);
  runField(k, "AB  ", -3, {key(device::KEY_RET)});
  EXPECT_EQ(k.row(kRow, kCol, kCol + 3), "AB  ");
  // Reverse for a negative kind, over the width and the cell after it.
  EXPECT_EQ(k.attribute(kRow, kCol), attributeOf(7, true));
  EXPECT_EQ(k.attribute(kRow, kCol + 4), attributeOf(7, true));
  EXPECT_EQ(k.attribute(kRow, kCol + 5), 0xE1);
  const auto& text = k.device.textState();
  EXPECT_EQ((std::array<int, 4>{text.windowTop, text.windowBottom, text.windowLeft, text.windowRight}),
            (std::array<int, 4>{3, 9, 5, 50}));
  int32_t colour = 0, effects = 0;
  k.device.GET_COLOR(colour, effects);
  EXPECT_EQ(colour, 2);
  EXPECT_EQ(effects, 4);
}

// Two-byte characters: 漢 is 8A BF, 字 is 8E 9A in Shift-JIS.
TEST(FieldEdit, GeneralClassTakesWhatTheInputMethodDelivers) {
  // Literals are split before letters such as B or C because a hex escape takes in every hex digit
  // after it. In the lead byte case the cursor starts at index 6 and steps to 5, 4 and then 2,
  // passing over the trail byte at 3. The x replaces index 2, the trail goes and CD closes up. In
  // the insert case the cursor is on index 1 and both bytes go in before B, so BCD moves by two.
  const struct {
    const char* name;
    std::string text;
    std::vector<Step> steps;
    std::string after;
  } cases[] = {
      {"both bytes land in one step",
       "AB        ",
       {typed("\x8A\xBF"), kSettle, key(device::KEY_RET)},
       "AB\x8A\xBF      "},
      {"a phrase in one step",
       "          ",
       {typed("\x8A\xBF\x8E\x9A"), kSettle, key(device::KEY_RET)},
       "\x8A\xBF\x8E\x9A      "},
      {"the orphaned second byte goes",
       "AB\x8A\xBF"
       "CD    ",
       {key(device::KEY_HOME), typed("x"), kSettle, key(device::KEY_RET)},
       "x         "},
      {"overwriting a lead byte removes its trail",
       "AB\x8A\xBF"
       "CD    ",
       // The third step left lands on the lead byte, off the right half.
       {key(device::KEY_LEFT), key(device::KEY_LEFT), key(device::KEY_LEFT), typed("x"), kSettle,
        key(device::KEY_RET)},
       "ABxCD     "},
      {"insert moves the tail by the bytes stored",
       "ABCD      ",
       {key(device::KEY_LEFT), key(device::KEY_LEFT), key(device::KEY_LEFT), key(device::KEY_INS),
        typed("\x8A\xBF"), kSettle, key(device::KEY_RET)},
       "A\x8A\xBF"
       "BCD    "},
      {"at the last position only the first byte fits",
       "123456789 ",
       {typed("\x8A\xBF"), kSettle, key(device::KEY_RET)},
       "123456789\x8A"},
  };
  for (const auto& c : cases) {
    Kit k;
    try {
      FieldRun run = runField(k, c.text, 5, c.steps);
      EXPECT_EQ(run.text, c.after) << c.name;
      // The text differs from the start in all of these cases, so RET comes back positive.
      EXPECT_EQ(run.key, device::KEY_RET) << c.name;
      // Dropping the second byte at the last position makes no sound.
      EXPECT_TRUE(k.beeps().empty()) << c.name;
    } catch (const pc98::Halt&) {
      ADD_FAILURE() << c.name << ": still waiting after the last key";
    }
  }
}

TEST(FieldEdit, FullGeneralFieldRefusesMore) {
  Kit k;
  FieldRun run =
      runField(k, "123456789 ", 5, {typed("\x8A\xBF"), kSettle, typed("z"), kSettle, key(device::KEY_RET)});
  EXPECT_EQ(run.text, "123456789\x8A");
  EXPECT_EQ(k.beeps(), std::vector<uint32_t>{300});
}

}  // namespace
