#include <gtest/gtest.h>

#include <array>
#include <numeric>
#include <string>

#include "device/DosAccess.h"
#include "device/PortAccess.h"
#include "pc98/Dos.h"
#include "pc98/DosTestFolder.h"
#include "pc98/Machine.h"
#include "pc98/Memory.h"

namespace {

using pc98::AddressMap;
using pc98::Memory;

constexpr int32_t kKeep = 0x5A5A0000;  // a high half the 16-bit results must leave alone
constexpr int32_t kSegment = 0x4000;   // a buffer in the program area

using shared::textOf;

class DosAccessTest : public ::testing::Test {
 protected:
  DosAccessTest() : machine(config()) {}
  pc98::MachineConfig config() {
    pc98::MachineConfig c;
    c.drives = {{'A', folder.path()}};
    return c;
  }
  uint8_t* at(uint32_t offset) { return machine.memory().data(AddressMap::linear(kSegment, 0) + offset); }
  int32_t openRead(std::string_view name) {
    int32_t handle = 0, status = 0;
    dos.DOS_OPEN(handle, textOf(name), 0, status);
    EXPECT_EQ(status, 0) << name;
    return handle;
  }

  dostest::TestFolder folder;
  pc98::Machine machine;
  device::DosAccess dos{machine};
};

TEST_F(DosAccessTest, OpenTakesTheNameUpToItsNulAndReportsInTheLowHalf) {
  folder.write("MRIDATA/X.IM2", "x");
  int32_t handle = kKeep | 0x1234, status = kKeep;
  dos.DOS_OPEN(handle, textOf(std::string_view("A:\\MRIDATA\\NONE.IM2\0", 20)), 0, status);
  EXPECT_EQ(status, kKeep | 2);
  EXPECT_EQ(handle, kKeep | 0x1234);  // not written on failure
  status = kKeep;
  dos.DOS_OPEN(handle, textOf(std::string_view("A:\\MRIDATA\\X.IM2\0..\\..\\GARBAGE", 30)), 0x100, status);
  EXPECT_EQ(status, kKeep);  // the access code's low byte is 0
  EXPECT_EQ(handle, kKeep | pc98::Dos::kFirstFileHandle);
  status = 0;
  dos.DOS_OPEN(handle, textOf("A:\\MRIDATA\\X.IM2"), 0, status);  // no NUL inside the text
  EXPECT_EQ(status, 0);
  dos.DOS_OPEN(handle, textOf("X.IM2\0"), 3, status);
  EXPECT_EQ(status, 12);
}

TEST_F(DosAccessTest, ReadFarOfAShortFileGivesItsLengthThenZero) {
  std::string bytes(100, '\0');
  std::iota(bytes.begin(), bytes.end(), 1);
  folder.write("SHORT.IM2", bytes);
  const int32_t handle = openRead("SHORT.IM2");
  int32_t read = kKeep | 0x7777, status = kKeep | 0x7777;
  dos.DOS_READ_FAR(handle, kSegment, 0x0010, 16384, read, status);
  EXPECT_EQ(read, kKeep | 100);
  EXPECT_EQ(status, kKeep);
  EXPECT_EQ(*at(0x10), 1);
  EXPECT_EQ(*at(0x10 + 99), 100);
  EXPECT_EQ(*at(0x10 + 100), 0);
  dos.DOS_READ_FAR(handle, kSegment, 0x0010, 16384, read, status);
  EXPECT_EQ(read, kKeep);
  EXPECT_EQ(status, kKeep);
  int32_t position = 0;
  dos.DOS_SEEK(handle, position, 2, status);
  EXPECT_EQ(position, 100);
  dos.DOS_CLOSE(handle, status);
  EXPECT_EQ(status, kKeep);
  dos.DOS_CLOSE(handle, status);
  EXPECT_EQ(status, kKeep | 6);
  read = 55;
  dos.DOS_READ_FAR(handle, kSegment, 0, 10, read, status);
  EXPECT_EQ(status, kKeep | 6);
  EXPECT_EQ(read, 0);
}

TEST_F(DosAccessTest, AFarBlockWrapsWithinItsSegment) {
  std::string bytes(32, 'a');
  bytes.replace(16, 16, 16, 'b');
  folder.write("WRAP.BIN", bytes);
  const int32_t handle = openRead("WRAP.BIN");
  int32_t read = 0, status = 0;
  dos.DOS_READ_FAR(handle, kSegment, 0xFFF0, 32, read, status);
  EXPECT_EQ(read, 32);
  EXPECT_EQ(*at(0xFFF0), 'a');
  EXPECT_EQ(*at(0xFFFF), 'a');
  EXPECT_EQ(*at(0x0000), 'b');  // offset 0 of the same segment, not the next 64 KB
  EXPECT_EQ(*at(0x000F), 'b');
  EXPECT_EQ(*at(0x10000), 0);

  // Peeked words wrap the same way: the second word comes from offset 0.
  machine.memory().write16(AddressMap::linear(kSegment, 0xFFFE), 0x1111);
  machine.memory().write16(AddressMap::linear(kSegment, 0x0000), 0x2222);
  std::array<int16_t, 2> words{};
  dos.PEEK_WORDS(kSegment, 0xFFFE, words, 2);
  EXPECT_EQ(words, (std::array<int16_t, 2>{0x1111, 0x2222}));
}

TEST_F(DosAccessTest, CreateWriteSeekAndReadBack) {
  int32_t handle = 0, status = 0, count = 0;
  dos.DOS_CREATE(handle, textOf("OUT.DAT\0"), status);
  ASSERT_EQ(status, 0);
  const std::array<uint8_t, 6> buffer{'h', 'e', 'l', 'l', 'o', '!'};
  dos.DOS_WRITE(handle, buffer, 0x10005, count, status);  // count: low 16 bits
  EXPECT_EQ(count, 5);
  std::copy_n("far", 3, at(0x100));
  dos.DOS_WRITE_FAR(handle, kSegment, 0x100, 3, count, status);
  EXPECT_EQ(count, 3);
  dos.DOS_WRITE(handle, buffer, 100, count, status);  // cut to the variable
  EXPECT_EQ(count, 6);
  int32_t position = -3;
  dos.DOS_SEEK(handle, position, 1, status);
  EXPECT_EQ(position, 11);
  dos.DOS_WRITE_FAR(handle, kSegment, 0, 0, count, status);  // nothing written: the file ends here
  position = 0;
  dos.DOS_SEEK(handle, position, 0, status);
  std::array<uint8_t, 32> back{};
  dos.DOS_READ(handle, back, 32, count, status);
  EXPECT_EQ(count, 11);
  EXPECT_EQ(std::string(back.begin(), back.begin() + 11), "hellofarhel");
  position = 1234;
  dos.DOS_SEEK(handle, position, 7, status);
  EXPECT_EQ(status, 1);
  EXPECT_EQ(position, 1234);
  dos.DOS_CLOSE(handle, status);
  EXPECT_EQ(folder.read("OUT.DAT"), "hellofarhel");
}

TEST_F(DosAccessTest, ReadErrorsGiveZeroBytes) {
  folder.write("W.DAT", "data");
  int32_t handle = 0, status = 0, count = kKeep | 9;
  dos.DOS_OPEN(handle, textOf("W.DAT\0"), 1, status);  // write only
  std::array<uint8_t, 4> buffer{};
  dos.DOS_READ(handle, buffer, 4, count, status);
  EXPECT_EQ(status, 5);
  EXPECT_EQ(count, kKeep);
}

TEST_F(DosAccessTest, DateAndTimeGoIntoTheLowHalves) {
  int32_t year = kKeep, month = kKeep, day = kKeep, hour = kKeep, minute = kKeep, second = kKeep;
  dos.DOS_GET_DATE(year, month, day);
  dos.DOS_GET_TIME(hour, minute, second);
  const auto date = machine.dos().date();
  EXPECT_EQ(year, kKeep | date.year);
  EXPECT_EQ(month, kKeep | date.month);
  EXPECT_EQ(day, kKeep | date.day);
  EXPECT_EQ(hour & 0xFFFF0000, kKeep);
  EXPECT_LT(hour & 0xFFFF, 24);
  EXPECT_LT(second & 0xFFFF, 60);
}

TEST_F(DosAccessTest, MapRowTakesTheLowByteOfTheEntryAtA16BitOffset) {
  std::array<int16_t, 4096> table;
  std::iota(table.begin(), table.end(), 0);
  for (auto& entry : table) entry = static_cast<int16_t>(entry * 2);
  std::array<int16_t, 256> samples{};
  const std::array<std::pair<int16_t, uint8_t>, 7> cases{{
      {0, 0},
      {1, 2},
      {4095, 254},                         // 8190's low byte
      {static_cast<int16_t>(0x8005), 10},  // the top bit drops out of the offset
      {4096, 254},                         // past the table: its last entry
      {-1, 254},                           // 7FFFh: past the table
      {static_cast<int16_t>(0x9000), 0},   // 1000h past the top bit: also past the table
  }};
  for (size_t i = 0; i < cases.size(); ++i) samples[i] = cases[i].first;
  std::array<uint8_t, 256> colours{};
  colours.fill(0xEE);
  dos.MAP_ROW(samples, table, colours);
  for (size_t i = 0; i < cases.size(); ++i) EXPECT_EQ(colours[i], i == 6 ? 254 : cases[i].second) << i;
  EXPECT_EQ(colours[255], 0);
}

TEST_F(DosAccessTest, FarCopiesGoUpwardOneElementAtATime) {
  Memory& memory = machine.memory();
  for (uint32_t i = 0; i < 8; ++i) *at(i) = static_cast<uint8_t>(i + 1);
  dos.MOVE_BYTES_FAR(kSegment, 0, kSegment, 1, 4);  // overlapping: the first byte spreads
  EXPECT_EQ(std::string(at(0), at(6)), std::string("\x01\x01\x01\x01\x01\x06"));
  dos.MOVE_WORDS_FAR(kSegment, 0, kSegment + 1, 0, 3);
  EXPECT_EQ(memory.read16(AddressMap::linear(kSegment + 1, 4)), 0x0601);
  dos.INVERT_BYTES(kSegment, 0, 0x10002);
  EXPECT_EQ(*at(0), 0xFE);
  EXPECT_EQ(*at(1), 0xFE);
  EXPECT_EQ(*at(2), 0x01);

  const std::array<uint8_t, 3> bytes{9, 8, 7};
  dos.POKE_BYTES(bytes, kSegment, 0x200, 10);  // cut to the variable
  EXPECT_EQ(*at(0x202), 7);
  EXPECT_EQ(*at(0x203), 0);
  const std::array<int16_t, 2> words{-2, 0x1234};
  dos.POKE_WORDS(words, kSegment, 0x300, 2);
  EXPECT_EQ(memory.read16(AddressMap::linear(kSegment, 0x300)), 0xFFFE);
  std::array<int16_t, 3> peeked{};
  dos.PEEK_WORDS(kSegment, 0x300, peeked, 2);
  EXPECT_EQ(peeked, (std::array<int16_t, 3>{-2, 0x1234, 0}));
  std::array<uint8_t, 2> peekedBytes{};
  dos.PEEK_BYTES(kSegment, 0x200, peekedBytes, 0);
  EXPECT_EQ(peekedBytes[0], 0);
  dos.PEEK_BYTES(kSegment, 0x200, peekedBytes, 2);
  EXPECT_EQ(peekedBytes[1], 8);

  EXPECT_EQ(dos.WORD_AT(kSegment, 0x300), -2);
  EXPECT_EQ(dos.BYTE_AT(kSegment, 0x300), 0xFE);
  int32_t value = kKeep;
  dos.GET_BYTE(kSegment, 0x300, value);
  EXPECT_EQ(value, kKeep | 0xFE);
}

TEST_F(DosAccessTest, VariableCopiesAndFills) {
  std::array<uint8_t, 6> bytes{1, 2, 3, 4, 5, 6};
  dos.COPY_BYTES(bytes, std::span<uint8_t>(bytes).subspan(1), 4);  // overlap: element by element
  EXPECT_EQ(bytes, (std::array<uint8_t, 6>{1, 1, 1, 1, 1, 6}));
  dos.FILL_BYTES(bytes, 0x1FF, 3);
  EXPECT_EQ(bytes, (std::array<uint8_t, 6>{0xFF, 0xFF, 0xFF, 1, 1, 6}));
  dos.ZERO_BYTES(bytes, 1000);
  EXPECT_EQ(bytes, (std::array<uint8_t, 6>{}));
  std::array<int16_t, 4> words{1, 2, 3, 4};
  std::array<int16_t, 4> target{};
  dos.COPY_WORDS(words, target, 3);
  EXPECT_EQ(target, (std::array<int16_t, 4>{1, 2, 3, 0}));
  dos.FILL_WORDS(target, 0x18000, 2);
  EXPECT_EQ(target[1], static_cast<int16_t>(0x8000));
  EXPECT_EQ(target[2], 3);
  dos.ZERO_WORDS(target, 4);
  EXPECT_EQ(target, (std::array<int16_t, 4>{}));

  std::array<uint8_t, 256> source, table, out;
  std::iota(source.begin(), source.end(), 0);
  for (size_t i = 0; i < 256; ++i) table[i] = static_cast<uint8_t>(255 - i);
  dos.TRANSLATE_BYTES(source, table, out);
  EXPECT_EQ(out[0], 255);
  EXPECT_EQ(out[200], 55);
}

TEST_F(DosAccessTest, VarAddressWritesLowHalvesAndFeedsTheFarRoutines) {
  uint8_t* buffer = machine.memory().data(AddressMap::kProgramArea + 0x2345);
  int32_t segment = kKeep, offset = kKeep;
  dos.VAR_ADDRESS(buffer, segment, offset);
  EXPECT_EQ(segment & 0xFFFF0000, kKeep);
  EXPECT_EQ(AddressMap::linear(static_cast<uint16_t>(segment), static_cast<uint16_t>(offset)),
            AddressMap::kProgramArea + 0x2345);
  folder.write("V.DAT", "var");
  int32_t read = 0, status = 0;
  dos.DOS_READ_FAR(openRead("V.DAT"), segment, offset, 3, read, status);
  EXPECT_EQ(std::string(buffer, buffer + 3), "var");
}

}  // namespace
