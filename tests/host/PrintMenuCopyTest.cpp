// COPY pressed while the menu waits: the screen as it stands goes to the printer, and the menu
// carries on where it was.
#include <gtest/gtest.h>

#include <algorithm>

#include "hardcopy/HardCopyRig.h"
#include "toolkit/ToolkitFixture.h"

namespace {

using namespace toolkittest;

struct Tape : ScriptHost {
  hardcopytest::Bytes bytes;
  void printerByte(uint8_t byte) override { bytes.push_back(byte); }
};

// The hard copy of the screen as it is now, made on a second machine holding the same text and
// graphics memory.
hardcopytest::Bytes copyOf(const pc98::Machine& machine) {
  hardcopytest::Rig twin;
  const pc98::Memory& from = machine.memory();
  std::copy_n(from.data(pc98::Memory::kTextCodes), 0x4000,
              twin.machine.memory().data(pc98::Memory::kTextCodes));
  for (uint32_t base : pc98::Memory::kPlaneBase)
    std::copy_n(from.data(base), pc98::Memory::kPlaneBytes, twin.machine.memory().data(base));
  twin.hardCopy.HARD_COPY();
  return twin.printer.bytes;
}

TEST(PrintMenuCopy, CopyInTheMenuPrintsTheScreenAndTheMenuGoesOn) {
  Kit k;
  Tape tape;
  k.machine.setHost(&tape);
  const Items<18> items{" First item       ", " Second item      ", " Third item       "};
  hardcopytest::Bytes expected;
  int32_t barAttribute = 0;
  tape.steps = {[&](pc98::Machine& m) {
                  expected = copyOf(m);
                  barAttribute = k.attribute(4, 70);
                  key(device::KEY_COPY)(m);
                },
                [&](pc98::Machine& m) {
                  EXPECT_EQ(k.attribute(4, 70), barAttribute);  // the bar stays on item 2
                  key(device::KEY_DOWN)(m);
                },
                key(device::KEY_RET)};
  int32_t choice = 2;
  k.kit.MENU_SELECT(3, 5, 3, items.list(), choice);
  EXPECT_EQ(choice, 3);
  ASSERT_EQ(expected.size(), 5u + 80 * 655 + 4 + 5);
  EXPECT_TRUE(tape.bytes == expected);
  EXPECT_EQ(k.beeps(), (std::vector<uint32_t>{500}));
}

}  // namespace
