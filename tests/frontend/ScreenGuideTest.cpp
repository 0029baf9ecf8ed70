/*
 * The real viewer is driven by a script, and the guide that guideOf gives for each screen is
 * compared with what a newcomer should be told. Guides does the whole run in its constructor: it
 * is the machine's host, hands each idle to the script player, and receives the player's dumps as
 * its capture sink. Every dump stores the guide under the dump's name, so the tests afterwards
 * only look up names. The last test needs no machine and checks the text table and the guide for
 * an empty screen.
 */
#include "frontend/common/ScreenGuide.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>

#include "frontend/common/Player.h"
#include "frontend/common/Run.h"
#include "pc98/Host.h"
#include "pc98/Machine.h"
#include "viewer/Main.h"

namespace {

using frontend::Screen;
using frontend::ScreenGuide;

// Each `dump NAME` of the script keeps the guide to the screen at that moment instead of a file.
class Guides : public frontend::CaptureSink, public pc98::Host {
 public:
  explicit Guides(const std::string& script) : player_(frontend::parseScript(script), *this) {
    pc98::MachineConfig config;
    config.drives = {{'A', MRIVIEW_SOURCE_DIR}};
    // The machine is optional so that it can be built here, once the configuration has its drive
    // A, the source directory with the sample images.
    machine_.emplace(config);
    machine_->setHost(this);
    // Returns only when the run is over, at the latest when idle throws at the end of the script.
    // The host is then taken off, as the machine must not call back into this object any more.
    frontend::runProgram(*machine_, viewer::runViewer);
    machine_->setHost(nullptr);
  }
  // at throws for a name that was never dumped, so a misspelt name or a script that stopped early
  // fails the test instead of comparing an empty guide.
  const ScreenGuide& operator[](const std::string& name) const { return guides_.at(name); }

  bool shot(const std::string&, const pc98::ScreenPixels&, std::string&) override { return true; }
  // The text of the dump is ignored. The guide has to be taken now, while the screen is still up,
  // because the script goes on and draws over it.
  bool dump(const std::string& name, const std::string&, std::string&) override {
    guides_[name] = frontend::guideOf(*machine_);
    return true;
  }
  void idle(pc98::Machine& machine) override {
    // The viewer is waiting for input deep in its own calls; the exception is what gets it out of
    // there when no item is left.
    if (player_.onIdle(machine) == frontend::ScriptPlayer::Result::Exhausted) throw pc98::Halt{3};
  }

 private:
  frontend::ScriptPlayer player_;
  std::optional<pc98::Machine> machine_;
  std::map<std::string, ScreenGuide> guides_;
};

// A part of the meaning is enough, so the tests need not repeat the full wording of the table.
bool names(const ScreenGuide& guide, std::string_view meaningPart) {
  for (const auto* text : guide.texts)
    if (text->meaning.find(meaningPart) != std::string_view::npos) return true;
  return false;
}

TEST(ScreenGuide, FollowsTheProgramFromScreenToScreen) {
  // This is one continuous session, and each dump depends on all items before it. UP after
  // "colours" goes back to the first menu entry so that RET opens the file selector. "C:" is not a
  // connected drive, which is how the drive list comes up. An item added in the middle changes
  // every later screen.
  const Guides guides(
      "dump menu\n"
      "DOWN\n dump colours\n UP\n"
      "RET\n dump files\n"
      "DOWN\n dump slice-line\n"
      "HOME \"C:\" RET\n dump drives\n"
      "RET\n dump parent-line\n"
      "DOWN RET DOWN RET\n dump folder-line\n"
      "ESC\n DOWN DOWN RET\n dump dialog\n"
      "DOWN\n dump width\n DOWN\n dump start\n ESC\n"
      "ESC\n dump end\n RIGHT\n dump end-no\n");
  struct Case {
    std::string dump;
    Screen screen;
    std::string highlighted;
    std::string meaning;  // part of a meaning the guide must list
  };
  // The highlighted text is compared in full, the meaning only as a part of one listed text.
  const Case cases[] = {
      {"menu", Screen::MainMenu, "\"choose an image file\": the file selector, then the slice is loaded and drawn",
       "MRI image display program"},
      {"colours", Screen::MainMenu, "\"change the display colours\": the next of the five colour tables",
       "window setting"},
      {"files", Screen::FileList, "RET goes up to the parent folder", "files shown"},
      {"slice-line", Screen::FileList, "RET loads the slice BRAINAX1 (BRAINAX1.IM2 with BRAINAX1.IM3)",
       "data file name"},
      {"drives", Screen::DriveList, "RET lists drive A:", "drives connected"},
      {"parent-line", Screen::FileList, "RET opens the folder BENCH", "files shown"},
      {"folder-line", Screen::FileList, "RET goes up to the parent folder", "files shown"},
      {"dialog", Screen::WindowDialog,
       "\"level\", the window's centre; type a number (HOME clears the field first), RET takes it", "width"},
      {"width", Screen::WindowDialog,
       "\"width\", the window's width; type a number (HOME clears the field first), RET takes it", "level"},
      {"start", Screen::WindowDialog, "\"start display\": draw with the new window", "start display"},
      {"end", Screen::EndQuestion, "YES: RET ends the program", "end?"},
      {"end-no", Screen::EndQuestion, "NO: RET goes back to the main menu", "end?"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dump);
    const ScreenGuide& guide = guides[c.dump];
    EXPECT_EQ(guide.screen, c.screen);
    EXPECT_EQ(guide.highlighted, c.highlighted);
    EXPECT_TRUE(names(guide, c.meaning));
    EXPECT_FALSE(guide.keys.empty());
  }
  // The screen's own texts come first, the titles last.
  EXPECT_NE(guides["dialog"].texts.front()->where.find("window dialog"), std::string_view::npos);
  EXPECT_NE(guides["end"].texts.front()->where.find("the end question"), std::string_view::npos);
  EXPECT_NE(guides["files"].texts.front()->where.find("file selector"), std::string_view::npos);
  EXPECT_NE(guides["menu"].texts.back()->where.find("top right"), std::string_view::npos);
  // Texts of other screens are not listed: the file list's header is gone with the list.
  EXPECT_FALSE(names(guides["dialog"], "files shown"));
  EXPECT_FALSE(names(guides["files"], "level"));
}

TEST(ScreenGuide, KeysSayWhatTheNewcomerNeeds) {
  // Key and effect are joined with a space before the search, so a phrase may begin in the key's
  // name and end in what it does.
  const auto keysMention = [](const ScreenGuide& guide, std::string_view part) {
    for (const auto& key : guide.keys)
      if ((key.keys + " " + key.does).find(part) != std::string::npos) return true;
    return false;
  };
  // ESC leaves the file selector for the menu, two DOWNs reach the window setting, and RET opens
  // its dialog. From there one ESC goes back to the menu and the next brings the end question.
  const Guides guides("dump menu\nRET\ndump files\nESC DOWN DOWN RET\ndump dialog\nESC ESC\ndump end\n");
  EXPECT_TRUE(keysMention(guides["menu"], "End (HELP)"));
  EXPECT_TRUE(keysMention(guides["menu"], "asks whether to end"));
  for (const char* screen : {"menu", "files", "dialog", "end"})
    EXPECT_TRUE(keysMention(guides[screen], "F12 or Print Screen (COPY)")) << screen;
  EXPECT_TRUE(keysMention(guides["files"], "Home (HOME/CLR) clears it first"));
  EXPECT_TRUE(keysMention(guides["dialog"], "Home (HOME/CLR) clears the field first"));
}

// The rule the README, the manual and the panel tell: a typed path goes on after the one in the
// field, and HOME clears the field first.
TEST(ScreenGuide, ATypedPathGoesOnAfterTheFieldUnlessHomeClearsIt) {
  // The same path is typed twice. First it lands behind what the field already holds, which names
  // no file, and the drive list appears. After HOME it stands alone, the slice is loaded, and the
  // viewer is back at the main menu.
  const Guides guides(
      "RET \"A:\\MRIDATA\\PHANTOM.IM2\" RET\n dump appended\n"
      "HOME \"A:\\MRIDATA\\PHANTOM.IM2\" RET\n dump cleared\n");
  EXPECT_EQ(guides["appended"].screen, Screen::DriveList);
  EXPECT_EQ(guides["cleared"].screen, Screen::MainMenu);
}

TEST(ScreenGuide, TextsComeFromTheReadmeTable) {
  const auto& table = frontend::screenTexts();
  ASSERT_GE(table.size(), 10u);
  // The octal escapes of the generated table stand for the README's own brackets and semicolons.
  bool bracketed = false, semicolon = false;
  // Each flag needs only one matching row, wherever it stands, so reordering the table does not
  // matter.
  for (const auto& row : table) {
    bracketed |= row.text.find("[YES/NO]") != std::string_view::npos;
    semicolon |= row.meaning.find("; a dot in a folder's name") != std::string_view::npos;
  }
  EXPECT_TRUE(bracketed);
  EXPECT_TRUE(semicolon);
  // Before the program writes anything there is nothing to explain.
  const ScreenGuide empty = frontend::guideOf("\n\n", "\n\n");
  // Text that consists of line breaks only counts as a program that has not drawn yet, not as an
  // unknown screen.
  EXPECT_EQ(empty.screen, Screen::Starting);
  EXPECT_TRUE(empty.texts.empty());
  EXPECT_TRUE(empty.highlighted.empty());
}

}  // namespace
