// A small program on the toolkit, driven end to end through the scripted machine: a framed menu,
// a number field and the end question.
#include <gtest/gtest.h>

#include "pc98/Console.h"
#include "pc98/Host.h"
#include "pc98/Keyboard.h"
#include "toolkit/ToolkitRig.h"

namespace {

using namespace toolkittest;

const Items<18> kMenu{" Level            ", " Question         ", " Quit             "};

struct Program {
  int32_t level = 1500;
  int32_t lastAnswer = 0;
  int menus = 0;

  void run(Kit& k) {
    k.plot.GRAPHICS_INIT(4, 1);
    k.toolkit.PANEL_TITLE(shared::textOf(" DEMO"), 7, 2);
    k.toolkit.PANEL_FRAME(3, 5, 1);
    int32_t choice = 1;
    for (;;) {
      ++menus;
      k.toolkit.MENU_SELECT(3, 5, 3, kMenu.list(), choice);
      if (choice == 1) {
        int32_t key = 0;
        k.toolkit.NUMBER_ENTRY(15, 74, level, shared::textOf("(I4)"), key);
      } else if (choice == 2) {
        lastAnswer = 0;
        k.toolkit.YES_NO(20, 40, lastAnswer);
      } else {
        int32_t result = 1;
        k.toolkit.END_CONFIRM(result);
        if (result == 0) return;
      }
      if (choice < 1 || choice > 3) choice = 1;
    }
  }
};

TEST(ToolkitProgram, MenuFieldAndQuestionEndToEnd) {
  Kit k;
  Program program;
  std::string panelTitle, menuRow, field;
  k.host.steps = {
      [&](pc98::Machine& m) {  // the first menu is up
        panelTitle = k.row(1, 63, 67);
        menuRow = k.row(3, 63, 79);
        m.keyboard().type(pc98::scan::kReturn, 0x0D);
      },
      key(device::KEY_HOME),
      typed("250"),
      key(device::KEY_RET),
      [&](pc98::Machine& m) {  // back in the menu on the same item
        field = k.row(15, 74, 77);
        m.keyboard().type(pc98::scan::kDown, 0);
      },
      key(device::KEY_RET),
      typed("n"),
      typed("n"),  // the question, answered no
      key(device::KEY_DOWN),
      key(device::KEY_RET),  // Quit
      typed("n"),
      key(device::KEY_RET),  // not yet
      key(device::KEY_ESC),  // leave the menu: the end question again
      key(device::KEY_RET),  // yes
  };
  program.run(k);
  EXPECT_EQ(panelTitle, " DEMO");
  EXPECT_EQ(menuRow, " Level           ");
  EXPECT_EQ(field, " 250");
  EXPECT_EQ(program.level, 250);
  EXPECT_EQ(program.lastAnswer, toolkit::kAnswerNo);
  EXPECT_EQ(program.menus, 4);
  EXPECT_FALSE(k.device.initialised());
  EXPECT_EQ(k.machine.console().lines(), 25);
  EXPECT_TRUE(k.host.steps.empty());
}

TEST(ToolkitProgram, RunningOutOfInputStopsTheProgram) {
  Kit k;
  Program program;
  k.host.steps = {key(device::KEY_DOWN)};
  try {
    program.run(k);
    ADD_FAILURE() << "the program ended by itself";
  } catch (const pc98::Halt& halt) {
    EXPECT_EQ(halt.status, 3);
  }
  EXPECT_EQ(k.attribute(4, 63), attributeOf(7, true));  // the bar moved on before the stop
}

}  // namespace
