#include <gtest/gtest.h>

#include <stdexcept>

#include "device/PortAccess.h"
#include "pc98/Display.h"
#include "pc98/Machine.h"
#include "pc98/Memory.h"
#include "pc98/Palette.h"

namespace {

using pc98::AddressMap;
using pc98::Memory;

// The machine must stay declared before the ports, which are constructed from it. Each test gets a
// new pair.
class PortAccessTest : public ::testing::Test {
 protected:
  pc98::Machine machine;
  device::PortAccess ports{machine};
};

TEST_F(PortAccessTest, ResultsAreWholeUnsignedValues) {
  machine.memory().write8(AddressMap::linear(0x2000, 0x0010), 0xFF);
  machine.memory().write16(AddressMap::linear(0x2000, 0x0020), 0xFFFF);
  int32_t value = -1;
  ports.PEEK_BYTE(0x2000, 0x0010, value);
  EXPECT_EQ(value, 255);
  ports.PEEK_WORD(0x2000, 0x0020, value);
  EXPECT_EQ(value, 65535);
  value = -1;
  ports.PORT_IN(0xA0, value);  // display controller status
  EXPECT_EQ(value, 0x04);
  value = -1;
  ports.PEEK_BYTE(0x12000, 0x10010, value);  // only the low 16 bits of segment and offset count
  EXPECT_EQ(value, 255);
}

TEST_F(PortAccessTest, PokesWriteOnlyTheirLowBits) {
  Memory& memory = machine.memory();
  // A marker in the byte right behind the word: 2000h:0 is linear 20000h, so a poke wider than 16
  // bits would overwrite the 77h.
  memory.write8(0x20002, 0x77);
  ports.POKE_WORD(0x2000, 0, 0x12345);
  EXPECT_EQ(memory.read16(0x20000), 0x2345);
  EXPECT_EQ(memory.read8(0x20002), 0x77);
  ports.POKE_BYTE(0x2000, 2, -2);
  EXPECT_EQ(memory.read8(0x20002), 0xFE);
  EXPECT_EQ(memory.read8(0x20003), 0);
}

TEST_F(PortAccessTest, PortWritesReachTheHardware) {
  ports.PORT_OUT(0xA4, 0x101);
  EXPECT_EQ(machine.display().shownPage, 1);
  // The order matters: the mode is switched first, then port A8h picks palette entry 3, and then
  // the level is written. The low byte of the word, 0Ch, goes to port AAh and becomes the green
  // level.
  ports.PORT_OUT(0x6A, 1);
  ports.PORT_OUT(0xA8, 3);
  ports.PORT_OUT_WORD(0xAA, 0x070C);
  EXPECT_EQ(machine.palette().analog[3].g, 0x0C);
}

TEST_F(PortAccessTest, AddressOfGivesTheLinearAddressOfMachineStorage) {
  uint8_t* variable = machine.memory().data(AddressMap::kProgramArea + 0x1234);
  int32_t segment = -1, offset = -1, again = 0, againOffset = 0;
  ports.ADDRESS_OF(variable, segment, offset);
  ports.ADDRESS_OF(variable, again, againOffset);
  EXPECT_EQ(segment, again);
  EXPECT_EQ(offset, againOffset);
  EXPECT_EQ(AddressMap::linear(static_cast<uint16_t>(segment), static_cast<uint16_t>(offset)),
            AddressMap::kProgramArea + 0x1234);
  EXPECT_LT(offset, 16);
  ports.ADDRESS_OF(machine.memory().data(AddressMap::kSize - 1), segment, offset);
  EXPECT_EQ(segment, 0xFFFF);
  EXPECT_EQ(offset, 0x0F);
  int hostVariable = 0;
  EXPECT_THROW(ports.ADDRESS_OF(&hostVariable, segment, offset), std::out_of_range);
}

}  // namespace
