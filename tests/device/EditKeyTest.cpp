#include <string>

#include "DeviceRig.h"
#include "pc98/Bios.h"

namespace {

using devicetest::Device;
using namespace device;

struct Field {
  std::string text;
  int32_t length;
  int cursorOffset;  // cursor column − windowLeft before the key
};

struct Outcome {
  std::string text;
  int32_t length;
  int32_t position;
  int32_t changed;
};

// The position starts at -1 so that a call that fails to set it shows up. It counts from 1, hence
// the check at column 30 + position - 1: position 2 means column 31.
Outcome edit(int32_t key, const Field& field, int32_t& insertMode) {
  Device d;
  d.device.SET_WINDOW(1, 20, 30, 60);
  d.device.PUT_TEXT(5, 30, shared::textOf(field.text), 7, 0);
  d.device.SET_CURSOR(5, 30);
  // Each step passes a whole character, not a column. With "A", a two-byte character and "B", two
  // steps lead from column 30 to 31 and then to 33, behind the two-byte character.
  for (int i = 0; i < field.cursorOffset; ++i) d.device.CONTROL(7);
  Outcome out{field.text, field.length, -1, 0};
  d.device.EDIT_KEY(key, shared::MutableText(reinterpret_cast<uint8_t*>(out.text.data()), out.text.size()),
                    out.length, insertMode, out.changed, out.position);
  EXPECT_EQ(d.machine.bios().cursorOffset(), d.hardwareCursorOf(5, 30 + out.position - 1));
  return out;
}

TEST(EditKey, Keys) {
  struct Case {
    const char* what;
    int32_t key;
    Field field;
    Outcome outcome;
  };
  const std::string kanji = "\x8A\xBF";
  const Case cases[] = {
      {"DEL in the middle", KEY_DEL, {"ABCD  ", 4, 1}, {"ACD   ", 3, 2, 1}},
      {"DEL on a two-byte character", KEY_DEL, {"A" + kanji + "B  ", 4, 1}, {"AB    ", 2, 2, 1}},
      {"DEL after the last used byte", KEY_DEL, {"AB    ", 2, 2}, {"AB    ", 2, 3, 0}},
      {"DEL on a lone lead byte at the end", KEY_DEL, {"A\x8A    ", 2, 1}, {"A     ", 1, 2, 1}},
      {"BS", KEY_BS, {"ABCD  ", 4, 2}, {"ACD   ", 3, 2, 1}},
      {"BS after a two-byte character", KEY_BS, {"A" + kanji + "B  ", 4, 2}, {"AB    ", 2, 2, 1}},
      {"BS at the start", KEY_BS, {"ABCD  ", 4, 0}, {"ABCD  ", 4, 1, 0}},
      {"left", KEY_LEFT, {"ABCD  ", 4, 2}, {"ABCD  ", 4, 2, 0}},
      {"left at the start", KEY_LEFT, {"ABCD  ", 4, 0}, {"ABCD  ", 4, 1, 0}},
      {"left at the start on a left half with bit 15",
       KEY_LEFT,
       {"\xF0\x9F  ", 2, 0},
       {"\xF0\x9F  ", 2, 1, 0}},
      {"right", KEY_RIGHT, {"ABCD  ", 4, 1}, {"ABCD  ", 4, 3, 0}},
      {"right over a two-byte character",
       KEY_RIGHT,
       {"A" + kanji + "B  ", 4, 1},
       {"A" + kanji + "B  ", 4, 4, 0}},
      {"right at the end of the used text", KEY_RIGHT, {"ABCD  ", 4, 4}, {"ABCD  ", 4, 5, 0}},
      {"HOME/CLR", KEY_HOME, {"ABCD  ", 4, 3}, {"      ", 0, 1, 0}},
      {"HOME/CLR on an empty field", KEY_HOME, {"      ", 0, 2}, {"      ", 0, 3, 0}},
      {"another key", KEY_UP, {"ABCD  ", 4, 2}, {"ABCD  ", 4, 3, 0}},
  };
  for (const Case& c : cases) {
    int32_t insertMode = 0;
    const Outcome out = edit(c.key, c.field, insertMode);
    EXPECT_EQ(out.text, c.outcome.text) << c.what;
    EXPECT_EQ(out.length, c.outcome.length) << c.what;
    EXPECT_EQ(out.position, c.outcome.position) << c.what;
    EXPECT_EQ(out.changed, c.outcome.changed) << c.what;
    EXPECT_EQ(insertMode, 0) << c.what;
  }
}

TEST(EditKey, InsTogglesInsertMode) {
  int32_t insertMode = 0;
  edit(KEY_INS, {"AB", 2, 0}, insertMode);
  EXPECT_EQ(insertMode, 1);
  edit(KEY_INS, {"AB", 2, 0}, insertMode);
  EXPECT_EQ(insertMode, 0);
  // A nonzero value other than 1 also counts as on, so the toggle must give 0 and not merely flip
  // the lowest bit, which would leave 4.
  insertMode = 5;
  edit(KEY_INS, {"AB", 2, 0}, insertMode);
  EXPECT_EQ(insertMode, 0);
  insertMode = 0x100;  // a flag: its low 8 bits are 0
  edit(KEY_INS, {"AB", 2, 0}, insertMode);
  EXPECT_EQ(insertMode, 1);
}

}  // namespace
