/*
 * Runs the panel menu with scripted keys and mouse steps and checks the chosen item, the marked
 * row and the display state afterwards. The choice argument carries the starting item in and the
 * result out, which is an item number or the code of the ending key. Most tests use runMenu, which
 * places the menu from row 3 down. The item remembered by HELP lives in the toolkit object, so a
 * test of it has to use one Kit for both menus.
 */
#include <gtest/gtest.h>

#include "toolkit/ToolkitRig.h"
#include "pc98/Bios.h"
#include "pc98/Host.h"
#include "pc98/Keyboard.h"

namespace {

using namespace toolkittest;

// Each item is 18 bytes, one more than the 17 columns that a menu row shows.
const Items<18> kFour{" First item       ", " Second item      ", " Third item       ", " Fourth item      "};

struct MenuCase {
  const char* name;
  // A negative count has the same number of rows but also lets digits pick an item at once.
  int32_t itemCount;
  int32_t choice;
  std::vector<Step> steps;
  int32_t expected;
};

int32_t runMenu(Kit& k, int32_t itemCount, int32_t choice, const std::vector<Step>& steps,
                const Items<18>& items = kFour) {
  k.host.steps.assign(steps.begin(), steps.end());
  // The sign is dropped for the row range alone; MENU_SELECT still gets it. Four items give rows 3
  // to 6, and a count of 0 gives a bottom row of 2, above the top.
  const int32_t n = itemCount < 0 ? -itemCount : itemCount;
  k.toolkit.MENU_SELECT(3, 3 + n - 1, itemCount, items.list(), choice);
  return choice;
}

TEST(MenuSelect, KeysPickMoveAndEnd) {
  // A starting choice outside 1 to N falls back to item 1, and so does KEY_HELP while nothing is
  // remembered. Digits are matched by key, so SHIFT does not stop them, and 0 stands for item 10.
  // SHIFT or CTRL does stop the arrows. Two mouse moves of -18 go from item 3 to item 1, one item
  // for each read.
  const MenuCase cases[] = {
      {"RET on the first item", 4, 1, {key(device::KEY_RET)}, 1},
      {"choice 0 starts on 1", 4, 0, {key(device::KEY_RET)}, 1},
      {"negative choice starts on 1", 4, -3, {key(device::KEY_RET)}, 1},
      {"choice above N starts on 1", 4, 9, {key(device::KEY_RET)}, 1},
      {"HELP choice before any HELP", 4, device::KEY_HELP, {key(device::KEY_RET)}, 1},
      {"down twice", 4, 1, {key(device::KEY_DOWN), key(device::KEY_DOWN), key(device::KEY_RET)}, 3},
      {"up wraps to the last row", 4, 1, {key(device::KEY_UP), key(device::KEY_RET)}, 4},
      {"down wraps to the first row", 4, 4, {key(device::KEY_DOWN), key(device::KEY_RET)}, 1},
      {"ESC", 4, 2, {key(device::KEY_ESC)}, device::KEY_ESC},
      {"digits ignored with a positive count", 4, 1, {typed("2"), key(device::KEY_RET)}, 1},
      {"digit picks at once", -4, 1, {typed("2")}, 2},
      {"digit beyond N ignored", -4, 1, {typed("5"), key(device::KEY_RET)}, 1},
      {"zero is item 10", -12, 1, {typed("0")}, 10},
      {"a shifted digit still counts", -4, 1, {hold(pc98::scan::kShift), typed("3")}, 3},
      {"SHIFT+down ignored",
       4,
       1,
       {hold(pc98::scan::kShift), key(device::KEY_DOWN), release(pc98::scan::kShift), key(device::KEY_RET)},
       1},
      {"CTRL+down ignored",
       4,
       1,
       {hold(pc98::scan::kCtrl), key(device::KEY_DOWN), release(pc98::scan::kCtrl), key(device::KEY_RET)},
       1},
      {"letters and unlisted keys ignored",
       4,
       1,
       {typed("x"), key(device::KEY_TAB), key(device::KEY_RET)},
       1},
      {"STOP ignored", 4, 2, {key(device::KEY_STOP), key(device::KEY_RET)}, 2},

      {"left button", 4, 3, {mouseClick(true)}, 3},
      {"right button", 4, 3, {mouseClick(false)}, device::KEY_ESC},
      {"mouse up one item per read", 4, 3, {mouseMove(-18), mouseMove(-18), mouseClick(true)}, 1},
      {"no items: RET gives 1", 0, 1, {key(device::KEY_RET)}, 1},
  };
  for (const auto& c : cases) {
    Kit k;
    try {
      EXPECT_EQ(runMenu(k, c.itemCount, c.choice, c.steps), c.expected) << c.name;
    } catch (const pc98::Halt&) {
      ADD_FAILURE() << c.name << ": still waiting after the last key";
    }
  }
}

TEST(MenuSelect, HelpRemembersTheItemForAnyMenu) {
  Kit k;
  EXPECT_EQ(runMenu(k, 4, 1, {key(device::KEY_DOWN), key(device::KEY_DOWN), key(device::KEY_HELP)}),
            device::KEY_HELP);
  // Two steps down from item 1 reach item 3, which is on row 3 + 3 - 1 = 5.
  EXPECT_EQ(k.toolkit.rememberedMenuChoice(), 3);
  // The white bar stays on the row HELP left.
  EXPECT_EQ(k.attribute(5, 63), attributeOf(7, true));
  // This menu has another item width, count and position, so only the remembered number can link
  // it to the first.
  const Items<10> other{"a", "b", "c", "d", "e"};
  k.host.steps = {key(device::KEY_RET)};
  // Passing KEY_HELP in asks for the remembered item, and RET then returns it.
  int32_t choice = device::KEY_HELP;
  k.toolkit.MENU_SELECT(10, 14, 5, other.list(), choice);
  EXPECT_EQ(choice, 3);
}

TEST(MenuSelect, ShowsTheItemsAndMarksTheChoice) {
  Kit k;
  k.plot.GRAPHICS_INIT(4, 1);
  // The mark in column 80 would be overwritten if the eighteenth byte of the first item were
  // drawn.
  k.device.PUT_TEXT(3, 80, shared::textOf("#"), 7, 0);
  k.device.SET_WINDOW(2, 18, 1, 60);
  k.device.SET_COLOR(6, 4);
  EXPECT_EQ(runMenu(k, 4, 1, {key(device::KEY_DOWN), key(device::KEY_RET)}), 2);
  // 17 of the 18 bytes show; column 80 keeps what it had.
  EXPECT_EQ(k.row(3, 63, 80), " First item      #");
  EXPECT_EQ(k.row(6, 63, 79), " Fourth item     ");
  EXPECT_EQ(k.attribute(3, 63), attributeOf(4, false));
  // Item 2 is on row 4. RET leaves its bar in the item colour 4, unlike HELP, which leaves the bar
  // in 7.
  EXPECT_EQ(k.attribute(4, 63), attributeOf(4, true));
  EXPECT_EQ(k.attribute(4, 79), attributeOf(4, true));
  EXPECT_FALSE(k.machine.bios().cursorVisible());
  const auto& text = k.device.textState();
  EXPECT_EQ((std::array<int, 4>{text.windowTop, text.windowBottom, text.windowLeft, text.windowRight}),
            (std::array<int, 4>{2, 18, 1, 60}));
  int32_t colour = 0, effects = 0;
  k.device.GET_COLOR(colour, effects);
  EXPECT_EQ(colour, 6);
  EXPECT_EQ(effects, 4);
}

TEST(MenuSelect, CopyPrintsAndKeepsTheItem) {
  Kit k;
  // The starting item 2 comes back after the print, so COPY neither moves the bar nor ends the
  // menu.
  EXPECT_EQ(runMenu(k, 4, 2, {key(device::KEY_COPY), key(device::KEY_RET)}), 2);
  EXPECT_GT(k.machine.bios().printerBytes(), 0u);
}

TEST(MenuSelect, EscLeavesNoItemMarked) {
  Kit k;
  EXPECT_EQ(runMenu(k, 4, 2, {key(device::KEY_ESC)}), device::KEY_ESC);
  // Every row is checked, since the bar has to be taken off the starting item without landing on
  // another.
  for (int row = 3; row <= 6; ++row) EXPECT_EQ(k.attribute(row, 70), attributeOf(4, false)) << row;
}

TEST(MenuSelect, ItemsShorterThanThePanelLightOnlyTheirWidth) {
  Kit k;
  const Items<6> narrow{"one", "two"};
  k.host.steps = {key(device::KEY_RET)};
  int32_t choice = 2;
  k.toolkit.MENU_SELECT(3, 4, 2, narrow.list(), choice);
  // Six bytes from column 63 end at column 68, so column 69 lies outside the bar.
  EXPECT_EQ(k.attribute(4, 68), attributeOf(4, true));
  EXPECT_NE(k.attribute(4, 69), attributeOf(4, true));
}

TEST(MenuSelect, FlushesKeysTypedAhead) {
  Kit k;
  // Both keys arrive together; the second is thrown away with the buffer.
  k.host.steps = {[](pc98::Machine& m) {
                    m.keyboard().type(pc98::scan::kDown, 0);
                    m.keyboard().type(pc98::scan::kDown, 0);
                  },
                  key(device::KEY_RET)};
  int32_t choice = 1;
  k.toolkit.MENU_SELECT(3, 6, 4, kFour.list(), choice);
  EXPECT_EQ(choice, 2);
}

}  // namespace
