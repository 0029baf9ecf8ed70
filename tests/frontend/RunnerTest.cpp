/*
 * Script files are run through frontend::runHeadless against small programs, and the exit status,
 * the log and the output files are checked. The status tells how a run ended: 3 when the script
 * ran out, 0 when the program returned, the program's own code when it terminated with one, 1 for
 * a bad script or a file that could not be written. Most programs here loop without an exit and
 * rely on the end of the script to stop them. The fixture gives each test a scratch directory that
 * holds the script and the log and, for runs started through its run helper, serves as drive A.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "frontend/common/Png.h"
#include "frontend/headless/Headless.h"
#include "pc98/Bios.h"
#include "pc98/Clock.h"
#include "pc98/DosProcess.h"
#include "pc98/Keyboard.h"
#include "pc98/Machine.h"
#include "pc98/Memory.h"
#include "pc98/Mouse.h"
#include "pc98/SerialPort.h"
#include "viewer/Main.h"

namespace {

namespace fs = std::filesystem;

std::string hex(int value) {
  char text[8];
  std::snprintf(text, sizeof text, "%02X", value);
  return text;
}

// A program that reads its input the way the viewer's key reader does (key-state, buffer,
// STOP/COPY group, mouse) and notes each thing it finds.
struct Recorder {
  std::vector<std::string> events;

  // Polls without end. Only the key "q" makes it return; otherwise the run is stopped from outside
  // when the script is exhausted.
  void operator()(pc98::Machine& m) {
    pc98::MouseStatus last = m.mouseStatus();
    for (;;) {
      // Read before the key is taken: the modifiers are down only while the key waits, so after
      // keyRead they could already be up.
      const uint8_t modifiers = m.bios().keyStateGroup(0x0E);
      pc98::KeyEntry key;
      if (m.bios().keySense(key)) {
        m.bios().keyRead();
        events.push_back("key " + hex(key.scan) + " " + hex(key.character) + " mod " + hex(modifiers) +
                         " t " + std::to_string(m.clock().nowMs()));
        if (key.character == 'q') return;
        // While keys are waiting, the key states and the mouse are not looked at; a change there
        // is noted on the first pass that finds the buffer empty.
        continue;
      }
      if (const uint8_t group = m.bios().keyStateGroup(0x0C)) events.push_back("state " + hex(group));
      const pc98::MouseStatus now = m.mouseStatus();
      // Only a difference from the previous look is an event, so idle passes add nothing and a
      // test can compare the whole list.
      if (now.x != last.x || now.y != last.y || now.left != last.left || now.right != last.right)
        events.push_back("mouse " + std::to_string(now.x) + " " + std::to_string(now.y) +
                         (now.left ? " L" : "") + (now.right ? " R" : ""));
      last = now;
      // A scan code is its group times 8 plus the bit: group 7, bit 5 gives 7 * 8 + 5 = 61, which
      // is 3Dh. In the same way 02 in group 0Ch is scan 61h.
      if (m.bios().keyStateGroup(0x07) & 0x20) events.push_back("DOWN held");  // scan 3Dh
    }
  }
};

class Runner : public testing::Test {
 protected:
  void SetUp() override {
    // Process id and test name together keep tests that run at the same time out of each other's
    // directories.
    dir = fs::temp_directory_path() / ("mriview-runner-" + std::to_string(::getpid()) + "-" +
                                        testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }

  int run(const std::string& script, const frontend::ProgramEntry& program) {
    const fs::path file = dir / "script.txt";
    // The temporary stream is closed at the end of this statement, so the script is complete on
    // disk before the runner opens it.
    std::ofstream(file) << script;
    frontend::Options options;
    options.headless = true;
    options.script = file.string();
    options.logFile = dir / "log.txt";
    options.drives = {{'A', dir}};
    return frontend::runHeadless(options, program);
  }

  // The lambda reaches the fixture's recorder through this, so the events are still there to
  // compare after the run has been cut off.
  int record(const std::string& script) {
    return run(script, [this](pc98::Machine& m) { recorder(m); });
  }

  std::string read(const fs::path& file) const {
    std::ifstream in(file);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }

  fs::path dir;
  Recorder recorder;
};

using Events = std::vector<std::string>;

TEST_F(Runner, KeysComeOneAtATimeInScriptOrderAndTheRunEndsWhenTheScriptDoes) {
  // The line break in the script separates items just as a space does. All keys carry time 0,
  // since only waiting moves the clock.
  EXPECT_EQ(record("RET \"a\" ESC\nF1"), 3);
  EXPECT_EQ(recorder.events, (Events{"key 1C 0D mod 00 t 0", "key 1D 61 mod 00 t 0", "key 00 1B mod 00 t 0",
                                      "key 62 00 mod 00 t 0"}));
  EXPECT_EQ(read(dir / "log.txt"), "end 3\n");
}

TEST_F(Runner, ModifiersAreDownWhileTheKeyWaitsAndLetGoAfterwards) {
  // CTRL+a arrives as character 01, not 61. The plain RET at the end shows that both modifiers
  // have been let go.
  EXPECT_EQ(record("SHIFT+UP CTRL+a RET"), 3);
  EXPECT_EQ(recorder.events,
            (Events{"key 3A 00 mod 01 t 0", "key 1D 01 mod 10 t 0", "key 1C 0D mod 00 t 0"}));
}

TEST_F(Runner, TogetherFillsTheBufferAtOnceAndATwoByteCharacterArrivesWhole) {
  // The program reads the keys back to back; a key delivered on its own would show an idle
  // between them, which the recorder cannot see, so check the buffer at the first read instead.
  std::vector<int> counts;
  // Three keys and the two bytes of the character make 5 entries. Each look empties the buffer, so
  // a delivery in parts would leave several smaller counts instead of a single 5.
  EXPECT_EQ(run("together DOWN DOWN RET \"漢\"",
                [&](pc98::Machine& m) {
                  for (;;) {
                    pc98::KeyEntry key;
                    if (m.bios().keySense(key)) {
                      counts.push_back(m.keyboard().count());
                      m.process().keyFlush();
                    }
                  }
                }),
            3);
  EXPECT_EQ(counts, (std::vector<int>{5}));
}

TEST_F(Runner, StateOnlyKeysAndHeldKeysShowInTheKeyStateTable) {
  // The program returns on "q" before the script runs out, hence status 0.
  EXPECT_EQ(record("COPY hold DOWN wait 10 release DOWN \"q\""), 0);
  // How often "DOWN held" is noted depends on the number of passes during the wait, so only the
  // first two events and the last are compared.
  ASSERT_GE(recorder.events.size(), 3u);
  EXPECT_EQ(recorder.events.front(), "state 02");
  EXPECT_EQ(recorder.events[1], "DOWN held");
  EXPECT_EQ(recorder.events.back(), "key 10 71 mod 00 t 10");
}

TEST_F(Runner, MouseItemsReachTheDriver) {
  // A click shows as two events, down and up: the release waits until the program has seen the
  // press.
  EXPECT_EQ(record("mouse 16 -32 click left press right release right"), 3);
  EXPECT_EQ(recorder.events, (Events{"mouse 336 184", "mouse 336 184 L", "mouse 336 184", "mouse 336 184 R",
                                      "mouse 336 184"}));
}

// Both buttons down, then both up: the viewer takes the left as RET and opens the file selector,
// and the right, still down when it next looks, as ESC, which closes it. ESC RET then ends the
// program from the menu. The second release must not be handed over before the viewer looks at
// the buttons again.
TEST_F(Runner, EachButtonReleaseIsSeenByTheViewer) {
  // Status 0 proves that the viewer ended by itself; if a release were missed and the menu not
  // reached as planned, the script would run out and give 3.
  EXPECT_EQ(run("press left press right release left release right ESC RET", viewer::runViewer), 0);
}

TEST_F(Runner, WaitMovesTheVirtualClock) {
  // Waits in a row add up: 1500 + 250 + 250 = 2000 at the second RET.
  EXPECT_EQ(record("wait 1500 RET wait 250 wait 250 RET"), 3);
  EXPECT_EQ(recorder.events, (Events{"key 1C 0D mod 00 t 1500", "key 1C 0D mod 00 t 2000"}));
}

TEST_F(Runner, ShotAndDumpWaitUntilEarlierKeysAreTaken) {
  std::vector<std::string> seenAtKey;
  const fs::path shot = dir / "s.png";
  const fs::path dump = dir / "d.json";
  const int status = run("RET shot " + shot.string() + " dump " + dump.string(), [&](pc98::Machine& m) {
    for (;;) {
      pc98::KeyEntry key;
      if (m.bios().keySense(key)) {
        // The shot stands after RET in the script, so its file must not exist while that key is
        // still in the buffer.
        seenAtKey.push_back(fs::exists(shot) ? "shot before key" : "no shot yet");
        m.bios().keyRead();
        // Written after the key is taken but before the program looks for input again, so the dump
        // that follows must begin with 'X', which is code 88.
        m.memory().write16(pc98::AddressMap::kTextCodes, 'X');
        m.memory().write8(pc98::AddressMap::kTextAttributes, 0xE1);
      }
      m.mouseStatus();
    }
  });
  EXPECT_EQ(status, 3);
  EXPECT_EQ(seenAtKey, (std::vector<std::string>{"no shot yet"}));
  frontend::RgbImage image;
  std::string error;
  ASSERT_TRUE(frontend::readRgbPng(shot, image, error)) << error;
  EXPECT_EQ(image.width, 640);
  EXPECT_EQ(image.height, 400);
  const std::string json = read(dump);
  EXPECT_NE(json.find("\"codes\": [88,"), std::string::npos);
}

TEST_F(Runner, ProgramEndingByItselfIsStatusZeroAndItsOwnEndKeepsItsStatus) {
  EXPECT_EQ(run("", [](pc98::Machine&) {}), 0);
  // The program's own status is passed on as it is, even though the script is exhausted from the
  // start.
  EXPECT_EQ(run("", [](pc98::Machine& m) { m.process().terminate(4); }), 4);
}

TEST_F(Runner, UnwritableShotIsAHostError) {
  EXPECT_EQ(record("shot " + (dir / "no" / "such" / "dir.png").string()), 1);
}

TEST_F(Runner, BadScriptStopsBeforeTheProgramStarts) {
  bool started = false;
  // The first line is valid, yet nothing starts: the whole script is parsed before the program
  // gets control.
  EXPECT_EQ(run("RET\nRET BOGUS", [&](pc98::Machine&) { started = true; }), 1);
  EXPECT_FALSE(started);
}

TEST_F(Runner, BeepsPrinterAndSerialGoToTheirFiles) {
  const fs::path script = dir / "script.txt";
  std::ofstream(script) << "";
  frontend::Options options;
  options.headless = true;
  options.script = script.string();
  options.logFile = dir / "log.txt";
  options.printerFile = dir / "printer.bin";
  options.serialFile = dir / "serial.bin";
  // Content from before the run must survive, since printer output is appended; the expected bytes
  // start with "old".
  std::ofstream(dir / "printer.bin") << "old";
  const int status = frontend::runHeadless(options, [](pc98::Machine& m) {
    // A tick is 10 ms, so 30 and 150 ticks are logged as beeps of 300 and 1500.
    for (uint16_t ticks : {30, 150}) {
      bool done = false;
      m.bios().buzzerOn();
      // The callback writes to a local of this loop round, so the round must not end before the
      // timer has fired.
      m.bios().timerStart(ticks, [&] { done = true; });
      while (!done) m.bios().timerService();
      m.bios().buzzerOff();
    }
    for (uint8_t b : {0x1B, 0x00, 0x0C}) m.bios().printerSend(b);
    m.out8(pc98::SerialPort::kBuiltIn.data, 'P');
  });
  EXPECT_EQ(status, 0);
  EXPECT_EQ(read(dir / "log.txt"), "beep 300\nbeep 1500\nend 0\n");
  // The explicit length of 6, three old bytes and three new, keeps the NUL in the middle from
  // cutting the expected string short.
  EXPECT_EQ(read(dir / "printer.bin"), std::string("old\x1B\0\x0C", 6));
  EXPECT_EQ(read(dir / "serial.bin"), "P");
}

}  // namespace
