#include <string>
#include <vector>

#include "DeviceRig.h"
#include "pc98/Bios.h"
#include "pc98/Clock.h"
#include "pc98/DosProcess.h"
#include "pc98/Host.h"
#include "pc98/Keyboard.h"
#include "pc98/Mouse.h"

namespace {

using devicetest::Device;
using devicetest::Step;

// Scan codes. A key reported as a key code carries its scan in the high byte, so kRet comes back
// as 1C00h and kCopy as 6100h.
constexpr uint8_t kShift = 0x70, kCtrl = 0x74, kStop = 0x60, kCopy = 0x61, kRet = 0x1C, kF1 = 0x62;

// Kind 0 carries a key code, kind 1 a single-byte character, and kinds 2 and 3 the first and
// second byte of a two-byte character.
struct Event {
  int32_t kind, shift, code;
  bool operator==(const Event&) const = default;
};

// Lets a failed comparison print the event readably. The switch back to decimal keeps the
// hexadecimal setting from leaking into whatever is written to the stream next.
std::ostream& operator<<(std::ostream& out, const Event& e) {
  return out << "{" << e.kind << ", " << e.shift << ", 0x" << std::hex << e.code << std::dec << "}";
}

Step type(uint8_t scan, uint8_t character) {
  return [=](pc98::Machine& m) { m.keyboard().type(scan, character); };
}
// One scan serves for every character, since a character event reports the character and not the
// scan.
Step typeChar(char c) {
  return type(0x20, static_cast<uint8_t>(c));
}

Event getKey(Device& d) {
  Event e{-1, -1, -1};
  d.device.GET_KEY(e.kind, e.shift, e.code);
  return e;
}

// Runs GET_KEY until the script ends and returns every event.
std::vector<Event> events(Device& d) {
  std::vector<Event> result;
  try {
    // The loop has no exit of its own: it ends when GET_KEY throws Halt. The list is declared
    // outside the try block, so the events gathered before the halt are kept.
    for (;;) result.push_back(getKey(d));
  } catch (const pc98::Halt& halt) {
    EXPECT_EQ(halt.status, 3);
  }
  return result;
}

TEST(GetKey, CharactersWithModifiers) {
  struct Case {
    std::vector<uint8_t> held;
    int32_t shift;
  };
  // With SHIFT and CTRL both down the state is 1, the same as for SHIFT alone; the two values are
  // not added up.
  const Case cases[] = {{{}, 0}, {{kShift}, 1}, {{kCtrl}, 2}, {{kShift, kCtrl}, 1}};
  for (const Case& c : cases) {
    Device d;
    for (uint8_t scan : c.held) d.machine.keyboard().hold(scan);
    d.host.steps = {typeChar('A')};
    EXPECT_EQ(events(d), (std::vector<Event>{{1, c.shift, 0x41}}));
    EXPECT_EQ(d.device.keyState().shiftState, c.shift);
  }
}

// The high byte of the code is the scan and the low byte is 0: scan 1Fh with character 13h gives
// 1F00h. The first row differs, as its scan is 0 and the 1Bh in the code comes from the character.
TEST(GetKey, KeyCodes) {
  struct Case {
    uint8_t scan, character;
    int32_t code;
  };
  const Case cases[] = {
      {0x00, 0x1B, 0x1B00}, {0x1C, 0x0D, 0x1C00}, {0x0E, 0x08, 0x0E00},
      {0x0F, 0x09, 0x0F00}, {0x3A, 0x0B, 0x3A00}, {0x3D, 0x0A, 0x3D00},
      {0x3E, 0x1A, 0x3E00}, {0x39, 0x10, 0x3900}, {0x1F, 0x13, 0x1F00},  // CTRL+S
  };
  for (const Case& c : cases) {
    Device d;
    d.host.steps = {type(c.scan, c.character)};
    EXPECT_EQ(events(d), (std::vector<Event>{{0, 0, c.code}})) << std::hex << int(c.scan);
  }
}

TEST(GetKey, EscapeIsEscapeWhateverTheModifier) {
  Device d;
  d.machine.keyboard().hold(kShift);
  d.host.steps = {type(0x00, 0x1B)};
  EXPECT_EQ(events(d), (std::vector<Event>{{0, 1, 0x1B00}}));
}

TEST(GetKey, TwoByteCharacterArrivesInTwoCalls) {
  Device d;
  // SHIFT is held to show that both halves of a two-byte character report shift state 0, unlike a
  // single-byte character, which would report 1.
  d.machine.keyboard().hold(kShift);
  d.host.steps = {[](pc98::Machine& m) {
    m.keyboard().type(0x20, 0x8A);
    m.keyboard().type(0x20, 0xBF);
  }};
  const Event first = getKey(d);
  EXPECT_EQ(first, (Event{2, 0, 0x8A}));
  EXPECT_EQ(d.device.keyState().pendingTrailByte, 1);
  // The second byte comes at once, before anything else is looked at.
  d.machine.keyboard().tap(kCopy);
  EXPECT_EQ(getKey(d), (Event{3, 0, 0xBF}));
  EXPECT_EQ(d.device.keyState().pendingTrailByte, 0);
}

TEST(GetKey, FunctionKeysAreDroppedWithTheirBurst) {
  Device d;
  // F1 and "B" arrive in one step and both are lost, while "C" from the next step is returned.
  d.host.steps = {[](pc98::Machine& m) {
                    m.keyboard().type(kF1, 0x00);
                    m.keyboard().type(0x20, 'B');
                  },
                  typeChar('C')};
  EXPECT_EQ(events(d), (std::vector<Event>{{1, 0, 'C'}}));
}

// RET empties the buffer, so the "z" typed behind it gives no event, whereas "x" and "y" leave the
// rest of the buffer for the following calls.
TEST(GetKey, TypeAheadStaysForTheNextCall) {
  Device d;
  d.host.steps = {[](pc98::Machine& m) {
    m.keyboard().type(0x20, 'x');
    m.keyboard().type(0x20, 'y');
    m.keyboard().type(kRet, 0x0D);
    m.keyboard().type(0x20, 'z');
  }};
  // A key code empties the buffer; characters leave it alone.
  EXPECT_EQ(events(d), (std::vector<Event>{{1, 0, 'x'}, {1, 0, 'y'}, {0, 0, 0x1C00}}));
}

// GET_KEY does not return from RET until the key is up. The repeat in the second step therefore
// falls into that wait, and the "A" comes after the release.
TEST(GetKey, HeldReturnActsOnce) {
  Device d;
  d.host.steps = {[](pc98::Machine& m) {
                    m.keyboard().hold(kRet);
                    m.keyboard().type(kRet, 0x0D);
                  },
                  type(kRet, 0x0D),  // auto-repeat while held: discarded
                  [](pc98::Machine& m) { m.keyboard().release(kRet); }, typeChar('A')};
  EXPECT_EQ(events(d), (std::vector<Event>{{0, 0, 0x1C00}, {1, 0, 'A'}}));
}

// Tapped alone, each key gives its code. Tapped together in the third step they give no event, so
// the next one is the "A".
TEST(GetKey, StopAndCopyFromTheKeyStateTable) {
  Device d;
  d.host.steps = {[](pc98::Machine& m) { m.keyboard().tap(kCopy); },
                  [](pc98::Machine& m) { m.keyboard().tap(kStop); },
                  [](pc98::Machine& m) {
                    m.keyboard().tap(kStop);
                    m.keyboard().tap(kCopy);
                  },
                  typeChar('A')};
  EXPECT_EQ(events(d), (std::vector<Event>{{0, 0, 0x6100}, {0, 0, 0x6000}, {1, 0, 'A'}}));
  EXPECT_FALSE(d.machine.process().ended());
}

// 12 mickeys move 8 units while GET_KEY waits.
Step mouseMove(int dxUnits, int dyUnits) {
  // Turns units into mickeys and multiplies first to keep the division exact: 12 units are 12 * 12
  // / 8 = 18 mickeys and 10 units are 15.
  return [=](pc98::Machine& m) { m.mouse().move(dxUnits * 12 / 8, dyUnits * 12 / 8); };
}

// A left click stands for RET, a right click for ESC, and vertical movement for the down and up
// keys. In the last case a second call that kept the earlier 12 units would reach 22 with the next
// 10 and report another key; the expected "Q" shows that it does not.
TEST(GetKey, MouseStandsInForKeys) {
  struct Case {
    std::vector<Step> steps;
    std::vector<Event> events;
  };
  const auto click = [](bool left) { return [=](pc98::Machine& m) { m.mouse().click(left); }; };
  const Case cases[] = {
      // RET's key is up after a click: the release wait ends at once.
      {{click(true), typeChar('Q')}, {{0, 0, 0x1C00}, {1, 0, 'Q'}}},
      {{click(false)}, {{0, 0, 0x1B00}}},
      {{mouseMove(0, 12)}, {{0, 0, 0x3D00}}},
      {{mouseMove(0, -12)}, {{0, 0, 0x3A00}}},
      {{mouseMove(0, 10), typeChar('Q')}, {{1, 0, 'Q'}}},   // 10 units: nothing
      {{mouseMove(300, 0), typeChar('Q')}, {{1, 0, 'Q'}}},  // sideways: nothing
      // Each call starts from the centre again.
      {{mouseMove(0, 12), mouseMove(0, 10), typeChar('Q')}, {{0, 0, 0x3D00}, {1, 0, 'Q'}}},
  };
  for (const Case& c : cases) {
    Device d;
    d.host.steps.assign(c.steps.begin(), c.steps.end());
    EXPECT_EQ(events(d), c.events);
    EXPECT_EQ(d.device.keyState().mousePresent, 1);
  }
}

// The flag is set by the second step, which also lets go of the button. If GET_KEY returned on the
// press, that step would not have run and the flag would still be false.
TEST(GetKey, MouseButtonCountsWhenReleased) {
  Device d;
  bool releasedBeforeReturn = false;
  d.host.steps = {[](pc98::Machine& m) { m.mouse().setButton(true, true); },
                  [&](pc98::Machine& m) {
                    releasedBeforeReturn = true;
                    m.mouse().setButton(true, false);
                  }};
  EXPECT_EQ(getKey(d), (Event{0, 0, 0x1C00}));
  EXPECT_TRUE(releasedBeforeReturn);
}

TEST(GetKey, KeyBeforeMouse) {
  Device d;
  d.host.steps = {[](pc98::Machine& m) {
    // 30 mickeys are 20 units, enough to count as a down key on their own, so the result shows
    // that the keyboard is looked at first.
    m.mouse().move(0, 30);
    m.keyboard().type(0x20, 'k');
  }};
  EXPECT_EQ(getKey(d), (Event{1, 0, 'k'}));
}

TEST(GetKey, MouseRatioWhileWaitingAndAfter) {
  Device d;
  int waitingRatio = 0;
  // Reads the ratio from inside the wait, because GET_KEY has put it back to 8 by the time it
  // returns.
  d.host.onIdle = [&](pc98::Machine& m) { waitingRatio = m.mouse().ratioY(); };
  d.host.steps = {typeChar('A')};
  getKey(d);
  EXPECT_EQ(waitingRatio, 12);
  EXPECT_EQ(d.machine.mouse().ratioX(), 8);
  EXPECT_EQ(d.machine.mouse().ratioY(), 8);
}

TEST(GetKey, WithoutAMouseOnlyTheKeyboardCounts) {
  pc98::MachineConfig config;
  config.mouse = false;
  Device d(config);
  d.host.steps = {typeChar('A')};
  EXPECT_EQ(events(d), (std::vector<Event>{{1, 0, 'A'}}));
  EXPECT_EQ(d.device.keyState().mousePresent, 0);
}

TEST(Keys, WaitingAndFlush) {
  Device d;
  d.machine.setHost(nullptr);
  int32_t flag = -1;
  d.device.KEY_WAITING(flag);
  EXPECT_EQ(flag, 0);
  d.machine.keyboard().type(0x20, 'A');
  d.device.KEY_WAITING(flag);
  EXPECT_EQ(flag, 1);
  // KEY_WAITING reports the key without taking it out of the buffer; FLUSH_KEYS is what removes
  // it.
  EXPECT_EQ(d.machine.keyboard().count(), 1);
  d.device.FLUSH_KEYS();
  d.device.KEY_WAITING(flag);
  EXPECT_EQ(flag, 0);
}

TEST(Beep, DurationsInTicks) {
  struct Case {
    int32_t ms;
    uint32_t soundedMs;
  };
  // Time counts in whole 10 ms ticks: 305 gives 30 ticks, or 300 ms. A single tick, as from 10 or
  // 19, sounds for 0 ms but is still recorded as a beep. Of the duration the low 16 bits count, so
  // 10000h + 300 is 300.
  const Case cases[] = {
      {10, 0}, {19, 0}, {20, 20}, {300, 300}, {305, 300}, {1500, 1500}, {0x10000 + 300, 300}};
  for (const Case& c : cases) {
    Device d;
    const uint64_t start = d.machine.clock().nowMs();
    d.device.BEEP(c.ms);
    ASSERT_EQ(d.machine.bios().beeps().size(), 1u) << c.ms;
    EXPECT_EQ(d.machine.bios().beeps()[0], c.soundedMs) << c.ms;
    EXPECT_EQ(d.machine.clock().nowMs() - start, c.soundedMs) << c.ms;
    EXPECT_FALSE(d.machine.bios().buzzerSounding());
    EXPECT_EQ(d.host.idles, 0);  // keyboard and mouse are not served while it sounds
  }
}

}  // namespace
