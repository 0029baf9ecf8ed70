// COPY pressed while an input loop waits: the screen as it stands goes to the printer, and the
// loop carries on where it was.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

#include "hardcopy/HardCopyRig.h"
#include "pc98/Host.h"
#include "pc98/Memory.h"
#include "toolkit/ToolkitRig.h"

namespace {

using namespace toolkittest;

struct Tape : ScriptHost {
  hardcopytest::Bytes bytes;
  void printerByte(uint8_t byte) override { bytes.push_back(byte); }
};

std::vector<uint8_t> screenMemory(const pc98::Machine& machine) {
  std::vector<uint8_t> bytes(machine.memory().data(pc98::AddressMap::kTextCodes),
                             machine.memory().data(pc98::AddressMap::kTextCodes + 0x4000));
  for (uint32_t base : pc98::AddressMap::kPlaneBase)
    bytes.insert(bytes.end(), machine.memory().data(base),
                 machine.memory().data(base + pc98::AddressMap::kPlaneBytes));
  return bytes;
}

// The hard copy of the screen as it is now, made on a second machine holding the same text and
// graphics memory.
hardcopytest::Bytes copyOf(const pc98::Machine& machine) {
  hardcopytest::Rig twin;
  const std::vector<uint8_t> screen = screenMemory(machine);
  std::copy_n(screen.begin(), 0x4000, twin.machine.memory().data(pc98::AddressMap::kTextCodes));
  for (int p = 0; p < 4; ++p)
    std::copy_n(screen.begin() + 0x4000 + p * pc98::AddressMap::kPlaneBytes, pc98::AddressMap::kPlaneBytes,
                twin.machine.memory().data(pc98::AddressMap::kPlaneBase[p]));
  twin.hardCopy.HARD_COPY();
  return twin.printer.bytes;
}

struct LoopCase {
  const char* name;
  std::function<std::string(Kit&)> run;  // the loop's result
  Step next, last;                       // keys after COPY
  std::string result;
};

const Items<18> kItems{" First item       ", " Second item      ", " Third item       "};

TEST(PrintCopyInLoops, CopyPrintsTheScreenAndTheLoopGoesOn) {
  const LoopCase cases[] = {
      {"menu",
       [](Kit& k) {
         int32_t choice = 2;
         k.toolkit.MENU_SELECT(3, 5, 3, kItems.list(), choice);
         return std::to_string(choice);
       },
       key(device::KEY_DOWN), key(device::KEY_RET), "3"},
      {"yes/no question",
       [](Kit& k) {
         int32_t answer = 0;
         k.toolkit.YES_NO(20, 40, answer);
         return std::string(1, static_cast<char>(answer));
       },
       key(device::KEY_RIGHT), key(device::KEY_RET), "N"},
      {"field",
       [](Kit& k) {
         std::string text = "AB  ";
         int32_t endKey = 0, shift = 0;
         k.toolkit.FIELD_EDIT(20, 14, {reinterpret_cast<uint8_t*>(text.data()), text.size()}, 4, 4, endKey,
                              shift);
         return text;
       },
       typed("C"), key(device::KEY_RET), "ABC "},
  };
  for (const LoopCase& c : cases) {
    Kit k;
    Tape tape;
    k.machine.setHost(&tape);
    hardcopytest::Bytes expected;
    std::vector<uint8_t> before;
    tape.steps = {[&](pc98::Machine& m) {
                    expected = copyOf(m);
                    before = screenMemory(m);
                    key(device::KEY_COPY)(m);
                  },
                  [&](pc98::Machine& m) {
                    EXPECT_TRUE(screenMemory(m) == before) << c.name << ": the screen changed";
                    c.next(m);
                  },
                  c.last};
    try {
      EXPECT_EQ(c.run(k), c.result) << c.name;
    } catch (const pc98::Halt&) {
      ADD_FAILURE() << c.name << ": still waiting after the last key";
    }
    ASSERT_EQ(expected.size(), 5u + 80 * 655 + 4 + 5) << c.name;
    EXPECT_TRUE(tape.bytes == expected) << c.name;
    EXPECT_EQ(k.beeps(), (std::vector<uint32_t>{500})) << c.name;
  }
}

}  // namespace
