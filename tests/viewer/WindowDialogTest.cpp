// The window-setting dialog: its rows, the element order, the highlights and the keys.
#include "shared/Text.h"
#include "pc98/Bios.h"
#include "viewer/ViewerRig.h"
#include "viewer/ViewerTexts.h"

namespace {

using namespace viewertest;

constexpr uint8_t kWhite = 7 * 32 + 1, kWhiteReverse = 7 * 32 + 5, kGreenReverse = 4 * 32 + 5;

struct Dialog {
  int32_t level = 1500, width = 2000, result = 0;
  std::vector<int> highlighted;  // the reverse-white row at each look()
};

// Records which of rows 15–17 is highlighted while the dialog waits.
Step look(Rig& rig, Dialog& d) {
  return [&rig, &d](pc98::Machine&) {
    int row = 0;
    for (int r = 15; r <= 17; ++r)
      if (rig.attribute(r, 63) == kWhiteReverse && rig.attribute(r, 72) == kWhiteReverse) row = r;
    d.highlighted.push_back(row);
  };
}

TEST(WindowDialog, ShowsItsRowsAndTheValues) {
  Rig rig;
  rig.initialise();
  Dialog d;
  rig.script({look(rig, d), key(device::KEY_ESC)});
  rig.viewer().WINDOW_DIALOG(d.level, d.width, d.result);
  EXPECT_EQ(d.highlighted, std::vector<int>{15});
  const viewer::SjisText* texts[] = {&viewer::kLevelRowText, &viewer::kWidthRowText, &viewer::kButtonRowText};
  for (int r = 15; r <= 17; ++r) {
    const shared::Text text = shared::textOf(*texts[r - 15]);
    EXPECT_EQ(rig.code(r, 63), text[0]) << r;
    EXPECT_EQ(rig.attribute(r, 63), kWhite) << r;
  }
  EXPECT_EQ(rig.row(15, 73, 78), "[1500]");
  EXPECT_EQ(rig.row(16, 73, 78), "[2000]");
}

TEST(WindowDialog, KeysMoveBetweenTheElementsAndEndIt) {
  struct Case {
    const char* name;
    std::function<std::vector<Step>(Rig&, Dialog&)> steps;
    int32_t result, level, width;
    std::vector<int> highlighted;
  };
  const Case cases[] = {
      {"RET, RET, RET confirms the values as they are",
       [](Rig&, Dialog&) {
         return std::vector<Step>{key(device::KEY_RET), key(device::KEY_RET), key(device::KEY_RET)};
       },
       device::KEY_RET,
       1500,
       2000,
       {}},
      {"up on the level jumps to the button, down there back to the level",
       [](Rig& r, Dialog& d) {
         return std::vector<Step>{key(device::KEY_UP), look(r, d), key(device::KEY_DOWN), look(r, d),
                                  key(device::KEY_ESC)};
       },
       device::KEY_ESC,
       1500,
       2000,
       {17, 15}},
      {"up on the width goes back to the level, up on the button to the width",
       [](Rig& r, Dialog& d) {
         return std::vector<Step>{
             key(device::KEY_DOWN), look(r, d),          key(device::KEY_UP), look(r, d),
             key(device::KEY_UP),   key(device::KEY_UP), look(r, d),          key(device::KEY_ESC)};
       },
       device::KEY_ESC,
       1500,
       2000,
       {16, 15, 16}},
      {"a level stored by RET stays when ESC follows",
       [](Rig&, Dialog&) {
         return std::vector<Step>{key(device::KEY_HOME), typed("1800"), key(device::KEY_RET),
                                  key(device::KEY_ESC)};
       },
       device::KEY_ESC,
       1800,
       2000,
       {}},
      {"TAB in a field moves on; on the button it does nothing",
       [](Rig& r, Dialog& d) {
         return std::vector<Step>{key(device::KEY_TAB), key(device::KEY_TAB), key(device::KEY_TAB),
                                  typed("7"),           look(r, d),           key(device::KEY_RET)};
       },
       device::KEY_RET,
       1500,
       2000,
       {17}},
      {"a width of 0 is accepted",
       [](Rig&, Dialog&) {
         return std::vector<Step>{key(device::KEY_RET), key(device::KEY_HOME), typed("0"),
                                  key(device::KEY_RET), key(device::KEY_RET)};
       },
       device::KEY_RET,
       1500,
       0,
       {}},
      {"the left button on the button confirms",
       [](Rig&, Dialog&) {
         return std::vector<Step>{key(device::KEY_UP), mouseClick(true)};
       },
       device::KEY_RET,
       1500,
       2000,
       {}},
      {"the right button on the button cancels",
       [](Rig&, Dialog&) {
         return std::vector<Step>{key(device::KEY_UP), mouseClick(false)};
       },
       device::KEY_ESC,
       1500,
       2000,
       {}},
  };
  for (const Case& c : cases) {
    Rig rig;
    rig.initialise();
    Dialog d;
    for (Step& s : c.steps(rig, d)) rig.host.steps.push_back(std::move(s));
    rig.viewer().WINDOW_DIALOG(d.level, d.width, d.result);
    EXPECT_EQ(d.result, c.result) << c.name;
    EXPECT_EQ(d.level, c.level) << c.name;
    EXPECT_EQ(d.width, c.width) << c.name;
    EXPECT_EQ(d.highlighted, c.highlighted) << c.name;
    EXPECT_TRUE(rig.host.steps.empty()) << c.name;
    EXPECT_EQ(rig.attribute(17, 63), c.result == device::KEY_RET ? kGreenReverse : kWhite) << c.name;
  }
}

// COPY prints from wherever the program waits for input, the start button included; the button
// then goes on waiting.
TEST(WindowDialog, CopyOnTheButtonPrintsTheScreenAndTheButtonWaits) {
  Rig rig;
  rig.initialise();
  Dialog d;
  rig.script({key(device::KEY_UP), key(device::KEY_COPY), look(rig, d), key(device::KEY_RET)});
  rig.viewer().WINDOW_DIALOG(d.level, d.width, d.result);
  EXPECT_EQ(d.result, device::KEY_RET);
  EXPECT_EQ(d.highlighted, std::vector<int>{17});
  EXPECT_EQ(rig.host.printerBytes, 52414);
  EXPECT_EQ(rig.machine.bios().beeps(), std::vector<uint32_t>{500});
}

}  // namespace
