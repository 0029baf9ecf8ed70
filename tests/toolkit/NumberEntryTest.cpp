/*
 * Checks entry of a number in a field laid out by a Fortran-style format. NUMBER_ENTRY shows the
 * value, lets the user edit the text, and on RET either stores the new number or beeps and goes on
 * waiting. The table covers accepted, refused and abandoned entries, and the last test looks at
 * the screen in the middle of a refused one. As a refusal doesn't end the call, those cases need a
 * further key such as ESC, or the steps run out and Halt is thrown.
 */
#include <gtest/gtest.h>

#include "toolkit/ToolkitRig.h"
#include "pc98/Host.h"
#include "pc98/Keyboard.h"

namespace {

using namespace toolkittest;

constexpr int kRow = 15, kCol = 74;

struct EntryCase {
  const char* name;
  const char* format;
  int32_t value;
  std::vector<Step> steps;
  int32_t valueAfter;
  int32_t key;
  // The lengths in order: 300 for a refused character or a text that can't be taken as a number,
  // 1000 for a number that was read but does not fit 32 bits.
  std::vector<uint32_t> beeps;
  // The length of this string also sets how many columns are compared, so it must be as wide as
  // the format.
  const char* shown;  // the field afterwards
};

TEST(NumberEntry, AcceptsRefusesAndEnds) {
  const int32_t kRet = device::KEY_RET;
  // HOME empties the field, so what is typed next replaces the old value instead of following it.
  const Step home = key(device::KEY_HOME);
  // In "1.5" the point is refused with a beep and the rest gives 15. Four steps left in "  12"
  // reach the first blank, and a 5 there makes "5 12", read as 512. Reals are range-checked before
  // truncation: -2147483648.5 is refused although it would truncate to a valid value, while
  // 2147483647.9 is stored as 2147483647. Truncation goes toward zero, so -2.75 gives -2. Keys
  // other than RET that end the entry drop the typed text, so 77 followed by TAB leaves 1500.
  const EntryCase cases[] = {
      {"RET on the unchanged value", "(I4)", 1500, {key(kRet)}, 1500, kRet, {}, "1500"},
      {"a new value, right-justified", "(I4)", 1500, {home, typed("12"), key(kRet)}, 12, kRet, {}, "  12"},
      {"zero is accepted", "(I4)", 1500, {home, typed("0"), key(kRet)}, 0, kRet, {}, "   0"},
      {"negative", "(I4)", 1500, {home, typed("-999"), key(kRet)}, -999, kRet, {}, "-999"},
      {"the point is no integer character",
       "(I4)",
       1500,
       {home, typed("1.5"), key(kRet)},
       15,
       kRet,
       {300},
       "  15"},
      {"an emptied field shows the old value and goes on",
       "(I4)",
       1500,
       {home, key(kRet), key(device::KEY_ESC)},
       1500,
       device::KEY_ESC,
       {},
       "1500"},
      {"ROLL UP restores the old value and goes on",
       "(I4)",
       1500,
       {home, typed("77"), key(device::KEY_ROLL_UP), key(kRet)},
       1500,
       kRet,
       {},
       "1500"},
      {"TAB ends as down",
       "(I4)",
       1500,
       {home, typed("77"), key(device::KEY_TAB)},
       1500,
       device::KEY_DOWN,
       {},
       "1500"},
      {"up", "(I4)", 1500, {key(device::KEY_UP)}, 1500, device::KEY_UP, {}, "1500"},
      {"down", "(I4)", 1500, {key(device::KEY_DOWN)}, 1500, device::KEY_DOWN, {}, "1500"},
      {"a sign alone is no number",
       "(I4)",
       1500,
       {home, typed("-"), key(kRet), key(device::KEY_ESC)},
       1500,
       device::KEY_ESC,
       {300},
       "1500"},
      {"a blank between digits is skipped",
       "(I4)",
       12,
       {key(device::KEY_LEFT), key(device::KEY_LEFT), key(device::KEY_LEFT), key(device::KEY_LEFT),
        typed("5"), key(kRet)},
       512,
       kRet,
       {},
       " 512"},
      {"beyond the integer range of the check",
       "(I12)",
       0,
       {home, typed("99999999999"), key(kRet), key(device::KEY_ESC)},
       0,
       device::KEY_ESC,
       {300},
       "           0"},
      {"beyond 32 bits",
       "(I12)",
       0,
       {home, typed("3000000000"), key(kRet), key(device::KEY_ESC)},
       0,
       device::KEY_ESC,
       {1000},
       "           0"},
      {"2147483648 does not fit 32 bits",
       "(I12)",
       0,
       {home, typed("2147483648"), key(kRet), key(device::KEY_ESC)},
       0,
       device::KEY_ESC,
       {1000},
       "           0"},
      {"the largest value",
       "(I12)",
       0,
       {home, typed("2147483647"), key(kRet)},
       2147483647,
       kRet,
       {},
       "  2147483647"},
      {"a real just below the 32-bit range",
       "(F13.1)",
       0,
       {home, typed("-2147483648.5"), key(kRet), key(device::KEY_ESC)},
       0,
       device::KEY_ESC,
       {1000},
       "           .0"},
      {"a real just inside it",
       "(F13.1)",
       0,
       {home, typed("2147483647.9"), key(kRet)},
       2147483647,
       kRet,
       {},
       " 2147483647.0"},
      {"a real format truncates", "(F6.1)", 7, {home, typed("-2.75"), key(kRet)}, -2, kRet, {}, "  -2.0"},
  };
  for (const auto& c : cases) {
    Kit k;
    k.host.steps.assign(c.steps.begin(), c.steps.end());
    int32_t value = c.value, endKey = 0;
    try {
      // Starting 8 columns further left, at 66, lets the widest format here, 13 columns, end at
      // column 78.
      k.toolkit.NUMBER_ENTRY(kRow, kCol - 8, value, shared::textOf(c.format), endKey);
      EXPECT_EQ(value, c.valueAfter) << c.name;
      EXPECT_EQ(endKey, c.key) << c.name;
      EXPECT_EQ(k.beeps(), c.beeps) << c.name;
      const std::string shown(c.shown);
      // The field is redrawn from the stored value at the end, so abandoned text must not stay on
      // the screen.
      EXPECT_EQ(k.row(kRow, kCol - 8, kCol - 8 + static_cast<int>(shown.size()) - 1), shown) << c.name;
      // The cell must be back to plain white, with no reverse left over from editing.
      EXPECT_EQ(k.attribute(kRow, kCol - 8), attributeOf(7, false)) << c.name;
    } catch (const pc98::Halt&) {
      ADD_FAILURE() << c.name << ": still waiting after the last key";
    }
  }
}

TEST(NumberEntry, RefusedEntryResumesOnTheTextAsTyped) {
  Kit k;
  std::string during;
  // 1E5 reads as a number but needs six columns: the field is refilled with asterisks.
  k.host.steps = {key(device::KEY_HOME), typed("1E5"), key(device::KEY_RET), [&](pc98::Machine& m) {
                    during = k.row(kRow, kCol, kCol + 3);
                    m.keyboard().type(pc98::scan::kEsc, 0x1B);
                  }};
  int32_t value = 42, endKey = 0;
  k.toolkit.NUMBER_ENTRY(kRow, kCol, value, shared::textOf("(F4.0)"), endKey);
  EXPECT_EQ(during, "****");
  EXPECT_EQ(k.beeps(), std::vector<uint32_t>{300});
  EXPECT_EQ(endKey, device::KEY_ESC);
  // The refused 100000 never reaches the variable, and the field shows 42 in its format again.
  EXPECT_EQ(value, 42);
  EXPECT_EQ(k.row(kRow, kCol, kCol + 3), " 42.");
}

}  // namespace
