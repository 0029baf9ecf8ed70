// The main program from start-up to its end, driven by keys.
#include "shared/Text.h"
#include "pc98/Bios.h"
#include "pc98/Palette.h"
#include "viewer/ViewerRig.h"
#include "viewer/ViewerTexts.h"

namespace {

using namespace viewertest;

constexpr uint8_t kWhiteReverse = 7 * 32 + 5;

std::string bytesOf(const viewer::SjisText& text) {
  return {text.bytes, static_cast<std::size_t>(text.length)};
}

// The text cell code of the two-byte character at byte i of text.
uint16_t jisCode(const std::string& text, std::size_t i) {
  return device::Library::leftHalfCode(static_cast<uint8_t>(text[i]), static_cast<uint8_t>(text[i + 1]));
}

// The menu row (3–6) that carries the white bar, 0 for none.
int menuRow(const Rig& rig) {
  for (int r = 3; r <= 6; ++r)
    if (rig.attribute(r, 63) == kWhiteReverse) return r;
  return 0;
}

// The hint row's two arrow cells.
std::pair<int, int> arrows(const Rig& rig) {
  return {rig.code(20, 62), rig.code(20, 66)};
}

struct Seen {
  std::vector<int> menuRows;
  std::vector<std::pair<int, int>> arrows;
};
Step look(Rig& rig, Seen& seen) {
  return [&rig, &seen](pc98::Machine&) {
    seen.menuRows.push_back(menuRow(rig));
    seen.arrows.push_back(arrows(rig));
  };
}

// The two halves of a pair in the rig's MRIDATA, every sample of picture row r equal to 10 r.
void writeRows(Rig& rig, const std::string& name) {
  rig.folder.write("MRIDATA/" + name + ".IM2", sliceBytes(128, [](int r, int) { return 10 * r; }));
  rig.folder.write("MRIDATA/" + name + ".IM3", sliceBytes(128, [](int r, int) { return 10 * (r + 127); }));
}

TEST(MainProgram, StartUpLaysOutTheScreen) {
  Rig rig;
  Seen seen;
  rig.script({look(rig, seen), key(device::KEY_ESC), key(device::KEY_RET)});
  ASSERT_TRUE(rig.run());
  const viewer::ViewerState& s = rig.viewer().state();
  EXPECT_EQ(s.dataDirectory.str().substr(0, 12), "A:\\MRIDATA\\ ");
  EXPECT_EQ(seen.menuRows, std::vector<int>{3});
  EXPECT_EQ(seen.arrows, (std::vector<std::pair<int, int>>{{0x1E, 0x1F}}));
  EXPECT_EQ(rig.viewer().colorLut()[624], 0);
  EXPECT_EQ(rig.viewer().colorLut()[625], 1);
  EXPECT_FALSE(rig.program->device.initialised()) << "the end shut the devices down";
}

TEST(MainProgram, StartUpScreenAsTheMenuFirstWaits) {
  Rig rig;
  std::function<void()> check;
  rig.script({[&](pc98::Machine&) { check(); }, key(device::KEY_ESC), key(device::KEY_RET)});
  check = [&] {
    EXPECT_EQ(rig.row(20, 61, 79), "[\x1E],[\x1F],[RET],[ESC]");
    EXPECT_EQ(rig.attribute(20, 61), 6 * 32 + 1);
    const std::string title = bytesOf(viewer::kTitleLine), provider = bytesOf(viewer::kProviderLine);
    EXPECT_EQ(rig.code(5, 21), jisCode(title, 0));
    EXPECT_EQ(rig.code(5, 47), jisCode(title, 26));
    EXPECT_EQ(rig.row(6, 21, 28), "        ");
    EXPECT_EQ(rig.code(6, 29), jisCode(provider, 8));
    for (int i = 0; i < 4; ++i) {
      EXPECT_EQ(rig.code(3 + i, 63), ' ');
      EXPECT_EQ(rig.attribute(3 + i, 70), i == 0 ? kWhiteReverse : 4 * 32 + 1) << i;
    }
    EXPECT_EQ(rig.row(1, 2, 15), std::string(14, ' '));
    EXPECT_EQ(rig.attribute(1, 2), kWhiteReverse);
    // The frame: dotted colour 15 one pixel outside the image area, nothing inside it yet.
    const int top = rig.litPixels(140, 397, 327, 327), bottom = rig.litPixels(140, 397, 70, 70);
    EXPECT_GT(top, 100);
    EXPECT_LT(top, 160);
    EXPECT_GT(bottom, 100);
    EXPECT_EQ(rig.pixel(140, 200) == 15 || rig.pixel(140, 201) == 15, true);
    EXPECT_EQ(rig.litPixels(141, 396, 71, 326), 0);
    EXPECT_EQ(rig.machine.palette().analog[7].g, 7) << "the grey table";
  };
  ASSERT_TRUE(rig.run());
}

TEST(MainProgram, AnImageIsLoadedAndDrawnAndTheTitlesGo) {
  Rig rig;
  writeRows(rig, "ROWS");
  Seen seen;
  std::function<void()> check;
  // The list holds ".." and ROWS.
  rig.script({key(device::KEY_RET), key(device::KEY_DOWN), key(device::KEY_RET), look(rig, seen),
              [&](pc98::Machine&) { check(); }, key(device::KEY_ESC), key(device::KEY_RET)});
  check = [&] {
    const viewer::ViewerState& s = rig.viewer().state();
    EXPECT_EQ(rig.row(1, 2, 15), " ROWS.IM2     ");
    EXPECT_EQ(rig.row(5, 21, 48), std::string(28, ' '));
    EXPECT_EQ(rig.row(6, 21, 48), std::string(28, ' '));
    EXPECT_EQ(s.imageShown, 1);
    EXPECT_EQ(s.maxCount, 10 * (127 + 124));
    EXPECT_EQ(rig.pixel(200, 326 - 100), rig.viewer().colorLut()[1000]);
    EXPECT_EQ(rig.pixel(200, 326 - 250), rig.viewer().colorLut()[2500]);
    EXPECT_GT(rig.litPixels(141, 268, 328, 335), 0) << "the count";
  };
  ASSERT_TRUE(rig.run());
  EXPECT_EQ(seen.menuRows, std::vector<int>{3});
}

TEST(MainProgram, AFailedPairKeepsThePictureAndSaysWhy) {
  Rig rig;
  writeRows(rig, "ROWS");
  rig.folder.write("MRIDATA/SOLO.IM2", sliceBytes(128, [](int, int) { return 4000; }));
  Seen seen;
  std::vector<uint8_t> picture;
  std::function<void()> check;
  const auto screenPicture = [&] {
    std::vector<uint8_t> p;
    for (int y = 76; y <= 326; y += 5)
      for (int x = 141; x <= 396; x += 5) p.push_back(static_cast<uint8_t>(rig.pixel(x, y)));
    return p;
  };
  // ROWS first, then SOLO below it in the list, whose IM3 is missing.
  rig.script({key(device::KEY_RET), key(device::KEY_DOWN), key(device::KEY_RET),
              [&](pc98::Machine&) { picture = screenPicture(); }, key(device::KEY_RET), key(device::KEY_DOWN),
              key(device::KEY_RET), look(rig, seen), [&](pc98::Machine&) { check(); }, key(device::KEY_ESC),
              key(device::KEY_RET)});
  check = [&] {
    EXPECT_EQ(rig.viewer().state().maxCount, 10 * (127 + 124));
    EXPECT_EQ(screenPicture(), picture);
    EXPECT_EQ(rig.row(1, 2, 15), " ROWS.IM2     ");
    EXPECT_EQ(rig.row(20, 61, 79), "[\x1E],[\x1F],[RET],[ESC]") << "the message is gone";
  };
  ASSERT_TRUE(rig.run());
  EXPECT_EQ(seen.menuRows, std::vector<int>{3});
  ASSERT_EQ(rig.host.rowsAtBeep.size(), 1u);
  const std::string message = bytesOf(viewer::kMissingFileText);
  for (std::size_t i = 0; i < message.size(); i += 2)
    EXPECT_EQ(rig.host.rowsAtBeep[0][62 + i], jisCode(message, i)) << i;
  EXPECT_EQ(rig.machine.bios().beeps(), std::vector<uint32_t>{1500});
}

TEST(MainProgram, MenuActionsColoursWindowHelpAndTheEndQuestion) {
  Rig rig;
  writeRows(rig, "ROWS");
  Seen seen;
  std::function<void()> beforeImage, afterImage;
  rig.script({
      key(device::KEY_DOWN),
      key(device::KEY_RET),
      look(rig, seen),  // table 2: the menu stays on item 2
      key(device::KEY_DOWN),
      key(device::KEY_RET),  // the window dialog
      key(device::KEY_HOME),
      typed("1800"),
      key(device::KEY_RET),
      key(device::KEY_RET),
      key(device::KEY_RET),
      look(rig, seen),
      [&](pc98::Machine&) { beforeImage(); },
      key(device::KEY_ESC),
      look(rig, seen),
      key(device::KEY_LEFT),
      key(device::KEY_RET),  // NO
      look(rig, seen),
      key(device::KEY_HELP),  // the image choice
      key(device::KEY_DOWN),
      key(device::KEY_RET),
      look(rig, seen),
      [&](pc98::Machine&) { afterImage(); },
      key(device::KEY_UP),
      key(device::KEY_RET),
      look(rig, seen),
      key(device::KEY_RET),  // item 4, YES
  });
  beforeImage = [&] {
    EXPECT_EQ(rig.viewer().state().window.level, 1800);
    EXPECT_EQ(rig.viewer().colorLut()[924], 0);
    EXPECT_EQ(rig.viewer().colorLut()[925], 1);
    EXPECT_EQ(rig.litPixels(141, 396, 71, 326), 0) << "no image yet";
    EXPECT_EQ(rig.row(15, 63, 80), std::string(18, ' ')) << "the dialog is erased";
    EXPECT_EQ(rig.machine.palette().analog[3].b, 12) << "table 2";
  };
  afterImage = [&] {
    EXPECT_EQ(rig.viewer().state().imageShown, 1);
    EXPECT_EQ(rig.pixel(200, 326 - 100), rig.viewer().colorLut()[1000]) << "drawn with the new window";
    EXPECT_EQ(rig.viewer().colorLut()[1000], 1);
  };
  ASSERT_TRUE(rig.run());
  EXPECT_EQ(rig.viewer().state().colorTableNumber, 2);
  EXPECT_EQ(seen.menuRows, (std::vector<int>{4, 5, 0, 3, 3, 0}));
  const std::pair<int, int> upDown{0x1E, 0x1F}, leftRight{0x1D, 0x1C};
  EXPECT_EQ(seen.arrows,
            (std::vector<std::pair<int, int>>{upDown, upDown, leftRight, upDown, upDown, leftRight}));
}

}  // namespace
