#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "frontend/common/RealTimeHost.h"
#include "pc98/Bios.h"
#include "pc98/Clock.h"
#include "pc98/Host.h"
#include "pc98/Keyboard.h"
#include "pc98/Machine.h"

namespace {

// A front end on the machine's virtual clock: its sleep moves the clock on by its timeout, and a
// sleep without one ends with the person's input.
struct FakeFrontEnd : pc98::Host, frontend::HostPlatform {
  void idle(pc98::Machine& machine) override { realTime.idle(machine); }
  void sleepUntil(pc98::Machine& machine, uint64_t deadlineMs) override {
    realTime.sleepUntil(machine, deadlineMs);
  }
  void buzzer(pc98::Machine& machine, bool on) override { realTime.buzzer(machine, on); }

  void waitForInput(pc98::Machine& machine, int timeoutMs) override {
    waits.push_back(timeoutMs);
    if (timeoutMs > 0) machine.clock().advanceMs(static_cast<uint64_t>(timeoutMs));
    if (timeoutMs < 0) inputCame = true;
  }
  bool inputWaiting() const override { return inputCame; }
  bool deliverInput(pc98::Machine& machine) override {
    if (!std::exchange(inputCame, false)) return false;
    if (leaveKeysLying) machine.keyboard().type(pc98::scan::kDown, 0);
    return true;
  }
  void present(const pc98::Machine&, const pc98::ScreenPixels&) override { ++frames; }
  void tone(uint64_t lengthMs) override { tones.push_back(lengthMs); }

  frontend::RealTimeHost realTime{*this};
  std::vector<int> waits;
  std::vector<uint64_t> tones;
  int frames = 0;
  bool inputCame = false;
  bool leaveKeysLying = false;
};

// A mouse driver the program has never read would count as input it has not seen.
pc98::MachineConfig withoutMouse() {
  pc98::MachineConfig config;
  config.mouse = false;
  return config;
}

struct RealTimeHostTest : ::testing::Test {
  RealTimeHostTest() { machine.setHost(&frontEnd); }
  ~RealTimeHostTest() override { machine.setHost(nullptr); }
  // Idles until the front end sleeps for the person; how many idles that took.
  int idlesUntilTheWait() {
    const size_t before = frontEnd.waits.size();
    int idles = 0;
    while (frontEnd.waits.size() == before && idles < 1000) ++idles, frontEnd.idle(machine);
    return idles;
  }

  FakeFrontEnd frontEnd;
  pc98::Machine machine{withoutMouse()};
};

TEST_F(RealTimeHostTest, ABeepsToneHasItsTimersLengthOrTheLengthItWasOn) {
  machine.bios().buzzerOn();
  machine.bios().timerStart(30, [] {});
  frontEnd.sleepUntil(machine, 300);
  EXPECT_EQ(machine.clock().nowMs(), 300u);
  machine.bios().buzzerOff();
  EXPECT_EQ(frontEnd.tones, std::vector<uint64_t>{300}) << "the switch-off adds no second tone";

  machine.bios().buzzerOn();
  machine.clock().advanceMs(5);
  machine.bios().buzzerOff();
  EXPECT_EQ(frontEnd.tones, (std::vector<uint64_t>{300, 5}));
}

TEST_F(RealTimeHostTest, TheWaitRedrawsAtEachBlinkPhaseAndNotBetween) {
  frontEnd.sleepUntil(machine, 700);
  EXPECT_EQ(frontEnd.waits, std::vector<int>{700}) << "nothing blinks: one sleep to the deadline";
  EXPECT_EQ(frontEnd.frames, 1);

  frontEnd.waits.clear();
  frontEnd.frames = 0;
  machine.bios().cursorShow(true);
  frontEnd.sleepUntil(machine, 1900);  // from 700: phases turn at 1000 and 1500
  EXPECT_EQ(frontEnd.waits, (std::vector<int>{300, 500, 400}));
  EXPECT_EQ(frontEnd.frames, 3);
}

TEST_F(RealTimeHostTest, InputGoneInEarnsIdlesAtOnceUpToABound) {
  EXPECT_EQ(idlesUntilTheWait(), 1) << "nothing to do: the first idle waits";
  EXPECT_EQ(frontEnd.waits, std::vector<int>{-1});
  // The wake-up's input goes in at the next idle; the program then gets one more at once.
  EXPECT_EQ(idlesUntilTheWait(), 3);

  // A program that leaves its input lying is waited for all the same.
  frontEnd.leaveKeysLying = true;
  const int idles = idlesUntilTheWait();
  EXPECT_GT(idles, 3);
  EXPECT_LE(idles, 100);
}

}  // namespace
