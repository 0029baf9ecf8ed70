// Output the person asked for that cannot be written is a host error: the headless run stops at
// it with status 1 and says which file and why; a front end that carries on still ends with 1.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "frontend/common/Outputs.h"
#include "frontend/headless/Headless.h"
#include "pc98/Bios.h"
#include "pc98/Keyboard.h"
#include "pc98/Machine.h"
#include "pc98/SerialPort.h"

namespace {

namespace fs = std::filesystem;

class LostOutput : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("mriview-lost-" + std::to_string(::getpid()) + "-" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir);
    std::ofstream(dir / "script.txt") << "RET RET RET";
    options.headless = true;
    options.script = (dir / "script.txt").string();
    options.drives = {{'A', dir}};
  }
  void TearDown() override { fs::remove_all(dir); }

  // Sends a printer page, a serial byte and a beep, then takes keys until the script ends.
  int run() {
    keysTaken = 0;
    testing::internal::CaptureStderr();
    const int status = frontend::runHeadless(options, [this](pc98::Machine& m) {
      for (uint8_t b : {'P', '\f'}) m.bios().printerSend(b);
      m.out8(pc98::SerialPort::kBuiltIn.data, 'S');
      bool done = false;
      m.bios().buzzerOn();
      m.bios().timerStart(30, [&] { done = true; });
      while (!done) m.bios().timerService();
      m.bios().buzzerOff();
      for (;;) {
        pc98::KeyEntry key;
        if (m.bios().keySense(key)) {
          m.bios().keyRead();
          ++keysTaken;
        }
      }
    });
    stderrText = testing::internal::GetCapturedStderr();
    return status;
  }

  fs::path dir;
  frontend::Options options;
  int keysTaken = 0;
  std::string stderrText;
};

TEST_F(LostOutput, EachUnwritableOutputStopsTheHeadlessRunThereWithStatusOne) {
  struct Case {
    const char* what;
    std::function<void(frontend::Options&)> ask;
    std::string message;
  };
  const fs::path notAFolder = dir / "script.txt";
  const Case cases[] = {
      {"log", [](auto& o) { o.logFile = "/dev/full"; },
       "mriview: cannot write the log /dev/full: No space left on device"},
      {"printer", [](auto& o) { o.printerFile = "/dev/full"; },
       "mriview: cannot write the printer file /dev/full: No space left on device"},
      {"serial", [](auto& o) { o.serialFile = "/dev/full"; },
       "mriview: cannot write the serial file /dev/full: No space left on device"},
      {"page", [&](auto& o) { o.printDir = notAFolder / "prints"; },
       "mriview: cannot create " + (notAFolder / "prints").string()},
  };
  for (const auto& c : cases) {
    SetUp();
    c.ask(options);
    EXPECT_EQ(run(), 1) << c.what;
    EXPECT_EQ(keysTaken, 0) << c.what;
    EXPECT_NE(stderrText.find(c.message), std::string::npos) << c.what << ": " << stderrText;
  }
}

TEST_F(LostOutput, TheSameRunWithWritableFilesGoesToTheEndOfItsScript) {
  options.logFile = dir / "log.txt";
  options.printerFile = dir / "printer.bin";
  options.serialFile = dir / "serial.bin";
  options.printDir = dir / "prints";
  EXPECT_EQ(run(), 3);
  EXPECT_EQ(keysTaken, 3);
  EXPECT_EQ(stderrText, "");
  EXPECT_TRUE(fs::exists(dir / "prints" / "page-0001.png"));
}

TEST_F(LostOutput, AFrontEndThatCarriesOnStillEndsWithStatusOne) {
  frontend::HostOutputs outputs(nullptr);
  options.logFile = dir / "log.txt";
  options.printerFile = "/dev/full";
  pc98::Machine machine(frontend::machineConfig(options));
  std::string error;
  ASSERT_TRUE(outputs.open(options, std::nullopt, machine, error)) << error;
  testing::internal::CaptureStderr();
  outputs.printerByte('P');
  outputs.flush();
  outputs.printerByte('Q');
  outputs.flush();
  const std::string told = testing::internal::GetCapturedStderr();
  EXPECT_EQ(told, "mriview: cannot write the printer file /dev/full: No space left on device\n");
  EXPECT_EQ(outputs.lastLost(), "cannot write the printer file /dev/full: No space left on device");
  EXPECT_EQ(outputs.finish(0), 1);
  std::ifstream log(dir / "log.txt");
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(log), {}), "end 1\n");
}

// Standard input as the script: closed, or a folder, is no script at all rather than an empty one.
TEST_F(LostOutput, UnreadableStandardInputIsNoScript) {
  const int saved = ::dup(STDIN_FILENO);
  for (const bool closed : {true, false}) {
    if (closed) {
      ::close(STDIN_FILENO);
    } else {
      // Standard input is closed from the first round: the folder gets its number.
      ASSERT_EQ(::open(dir.c_str(), O_RDONLY | O_DIRECTORY), STDIN_FILENO);
    }
    frontend::Script script;
    std::string error;
    EXPECT_FALSE(frontend::loadScript("-", script, error)) << closed;
    EXPECT_EQ(error, std::string("cannot read the script from standard input: ") +
                         (closed ? "Bad file descriptor" : "Is a directory"));
  }
  ::dup2(saved, STDIN_FILENO);
  ::close(saved);
  frontend::Script script;
  std::string error;
  EXPECT_FALSE(frontend::loadScript(dir.string(), script, error));
  EXPECT_EQ(error, "cannot read the script " + dir.string() + ": Is a directory");
}

}  // namespace
