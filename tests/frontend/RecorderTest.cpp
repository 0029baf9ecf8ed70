#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "frontend/common/KeyMap.h"
#include "frontend/common/Recorder.h"
#include "frontend/common/Script.h"
#include "pc98/DosProcess.h"
#include "pc98/Keyboard.h"
#include "pc98/Machine.h"
#include "pc98/Mouse.h"

namespace {

namespace fs = std::filesystem;

class RecorderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    file = fs::path(MRIVIEW_BINARY_DIR) / "recorder-test" /
           (std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + ".script");
    fs::create_directories(file.parent_path());
    std::string error;
    ASSERT_TRUE(recorder.open(
        file, [this](const std::string& m) { errors.push_back(m); }, error))
        << error;
  }

  // The lines written so far, without the heading comment.
  std::vector<std::string> lines() {
    std::ifstream in(file);
    std::vector<std::string> out;
    for (std::string line; std::getline(in, line);)
      if (!line.starts_with("#")) out.push_back(line);
    return out;
  }

  void type(uint8_t scan, uint8_t character) {
    machine.keyboard().type(scan, character);
    recorder.typed(scan, character, false, false);
  }
  void read(int keys) {
    pc98::KeyEntry entry;
    for (int i = 0; i < keys; ++i) ASSERT_TRUE(machine.keyboard().take(entry));
  }

  pc98::Machine machine;
  frontend::Recorder recorder;
  fs::path file;
  std::vector<std::string> errors;
};

using Lines = std::vector<std::string>;

// Written as the program took them: one item per stretch of running, `together` for keys read in
// one, none for keys an emptying dropped, whose pause goes to the next item.
TEST_F(RecorderTest, KeysAreWrittenInTheBundlesTheProgramReadThem) {
  type(0x1C, 0x0D);
  recorder.account(machine);
  EXPECT_EQ(lines(), Lines{});  // not taken yet
  read(1);
  recorder.account(machine);
  recorder.paused(250);
  type(0x1F, 0x64);  // "d"
  type(0x1F, 0x64);
  read(2);
  recorder.account(machine);
  recorder.paused(400);
  type(0x1C, 0x0D);
  type(0x1C, 0x0D);
  read(1);
  machine.process().keyFlush();
  recorder.account(machine);
  recorder.paused(300);
  type(0x1B, 0x00);  // no key: what the script cannot type is a comment
  machine.process().keyFlush();
  recorder.account(machine);
  type(0x1C, 0x0D);
  read(1);
  recorder.finish(machine);
  EXPECT_EQ(lines(),
            (Lines{"RET", "wait 250", "together \"d\" \"d\"", "wait 400", "RET", "wait 300", "RET"}));
  EXPECT_TRUE(errors.empty());
}

TEST_F(RecorderTest, ATwoByteCharacterIsOneItemEvenWhenItsBytesAreReadApart) {
  machine.keyboard().type(frontend::kInputMethodScan, 0x88);
  machine.keyboard().type(frontend::kInputMethodScan, 0x9F);
  recorder.typedPair(0x88, 0x9F);  // 亜
  read(1);
  recorder.account(machine);
  type(0x1C, 0x0D);
  read(2);
  recorder.finish(machine);
  EXPECT_EQ(lines(), (Lines{"\"亜\"", "RET"}));
}

TEST_F(RecorderTest, MouseInputIsWrittenOnceTheProgramHasReadTheMouse) {
  auto& mouse = machine.mouse();
  bool changed = false;
  mouse.move(3, 4);
  recorder.moved(3, 4);
  mouse.move(-1, 16);
  recorder.moved(-1, 16);
  recorder.account(machine);
  EXPECT_EQ(lines(), Lines{});
  mouse.status(changed);
  recorder.account(machine);
  // A press let go before the program saw it is the window's click.
  recorder.button(true, frontend::ButtonAction::Press);
  recorder.button(true, frontend::ButtonAction::Click);
  recorder.button(false, frontend::ButtonAction::Press);
  mouse.status(changed);
  recorder.account(machine);
  recorder.button(false, frontend::ButtonAction::Release);
  mouse.status(changed);
  recorder.finish(machine);
  EXPECT_EQ(lines(), (Lines{"mouse 2 20", "click left", "press right", "release right"}));
}

// Every key the window types comes back from its item as the same stroke.
struct Typing {
  uint8_t scan, character;
  bool shift, ctrl;
};

// "scan1C_char0D_shift": the stroke in the test list and in a failure.
std::string strokeName(const Typing& t) {
  char name[32];
  std::snprintf(name, sizeof name, "scan%02X_char%02X%s%s", t.scan, t.character, t.shift ? "_shift" : "",
                t.ctrl ? "_ctrl" : "");
  return name;
}

void PrintTo(const Typing& t, std::ostream* os) {
  *os << strokeName(t);
}

class RecorderItemTest : public RecorderTest, public testing::WithParamInterface<Typing> {};

TEST_P(RecorderItemTest, ParsesBackToTheSameStroke) {
  const Typing t = GetParam();
  machine.keyboard().type(t.scan, t.character);
  recorder.typed(t.scan, t.character, t.shift, t.ctrl);
  read(1);
  recorder.finish(machine);
  const Lines written = lines();
  ASSERT_EQ(written.size(), 1u);
  const frontend::Script script = frontend::parseScript(written[0]);
  ASSERT_EQ(script.size(), 1u) << written[0];
  ASSERT_EQ(script[0].keys.size(), 1u) << written[0];
  const frontend::KeyStroke& stroke = script[0].keys[0];
  EXPECT_EQ(stroke.scan, t.scan) << written[0];
  EXPECT_EQ(stroke.character, t.character) << written[0];
  EXPECT_EQ(stroke.shift, t.shift) << written[0];
  EXPECT_EQ(stroke.ctrl, t.ctrl) << written[0];
}

INSTANTIATE_TEST_SUITE_P(Table, RecorderItemTest,
                         testing::Values(Typing{0x1C, 0x0D, false, false},  // RET
                                         Typing{0x3D, 0x00, true, false},   // SHIFT+DOWN
                                         Typing{0x1C, 0x0D, false, true},   // CTRL+RET
                                         Typing{0x6B, 0x00, false, false},  // F10
                                         Typing{0x1D, 0x01, false, true},   // CTRL+A
                                         Typing{0x1D, 0x41, false, false},  // "A"
                                         Typing{0x02, 0x22, false, false},  // QUOTE
                                         Typing{0x34, 0x20, false, false},  // " "
                                         Typing{0x0D, 0x5C, false, false},  // "\"
                                         Typing{0x31, 0xA1, false, false}   // "｡"
                                         ),
                         [](const auto& info) { return strokeName(info.param); });

}  // namespace
