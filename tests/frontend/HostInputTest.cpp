#include <gtest/gtest.h>

#include <string>

#include "frontend/common/HostInput.h"
#include "pc98/Keyboard.h"
#include "pc98/Machine.h"
#include "pc98/Mouse.h"

namespace {

constexpr frontend::KeyCode kShift{pc98::scan::kShift, 0};
constexpr frontend::KeyCode kCopy{pc98::scan::kCopy, 0};
constexpr frontend::KeyCode kDown{pc98::scan::kDown, 0};

bool down(pc98::Machine& m, uint8_t scan) {
  return m.keyboard().isDown(scan);
}

// The keyboard buffer emptied, each entry as "scan:character".
std::string buffered(pc98::Machine& m) {
  std::string keys;
  pc98::KeyEntry entry;
  while (m.keyboard().take(entry))
    keys += std::to_string(entry.scan) + ":" + std::to_string(entry.character) + " ";
  return keys;
}

std::string bufferedCharacters(pc98::Machine& m) {
  std::string text;
  pc98::KeyEntry entry;
  while (m.keyboard().take(entry)) text += static_cast<char>(entry.character);
  return text;
}

TEST(HostInput, StateTableKeysStayDownUntilTheProgramHasLooked) {
  pc98::Machine m;
  frontend::HostInput input;
  for (const auto& key : {kShift, kCopy}) {
    input.keyDown(7, key, false, m);
    EXPECT_TRUE(down(m, key.scan));
    EXPECT_TRUE(m.keyboard().empty()) << "never in the buffer";
    EXPECT_TRUE(input.keyUp(7, m));
    EXPECT_TRUE(down(m, key.scan)) << "up before the program looked";
    m.keyboard().readGroup(key.scan >> 3);
    EXPECT_FALSE(down(m, key.scan));
  }
}

TEST(HostInput, BothShiftsGoUpWithTheLastOne) {
  pc98::Machine m;
  frontend::HostInput input;
  input.keyDown(1, kShift, false, m);
  input.keyDown(2, kShift, false, m);
  EXPECT_FALSE(input.keyUp(1, m));
  m.keyboard().readGroup(pc98::scan::kShift >> 3);
  EXPECT_TRUE(down(m, pc98::scan::kShift));
  EXPECT_TRUE(input.keyUp(2, m));
  EXPECT_FALSE(input.keyUp(2, m)) << "a key-up of a key not down";
}

TEST(HostInput, RepeatsTypeAgainAndLetGoReleasesWhatIsHeld) {
  pc98::Machine m;
  frontend::HostInput input;
  input.keyDown(3, kDown, false, m);
  input.keyDown(3, kDown, true, m);
  const std::string once = std::to_string(pc98::scan::kDown) + ":0 ";
  EXPECT_EQ(buffered(m), once + once);
  EXPECT_TRUE(down(m, pc98::scan::kDown));
  input.mouseButton(true, true, m);
  input.letGo(m);
  EXPECT_FALSE(down(m, pc98::scan::kDown));
  bool changed = false;
  EXPECT_FALSE(m.mouse().status(changed).left);
}

TEST(HostInput, TextGoesInAsTheBufferMakesRoomWithPairsWhole) {
  pc98::MachineConfig config;
  config.mouse = false;  // nothing unseen but the keys
  pc98::Machine m(config);
  frontend::HostInput input;
  // 15 characters and a two-byte one: the pair does not fit behind them.
  EXPECT_TRUE(input.text("abcdefghijklmno\xE3\x81\x82", m));
  EXPECT_EQ(m.keyboard().count(), 15);
  EXPECT_TRUE(input.unseen(m));
  EXPECT_EQ(bufferedCharacters(m), "abcdefghijklmno");
  EXPECT_TRUE(input.feed(m));
  EXPECT_EQ(buffered(m), std::to_string(frontend::kInputMethodScan) + ":130 " +
                             std::to_string(frontend::kInputMethodScan) + ":160 ");
  EXPECT_FALSE(input.unseen(m));
}

TEST(HostInput, ControlKeysAreTheirCharactersLess40h) {
  const struct {
    char character;
    bool known;
    uint8_t code;
  } cases[] = {{'A', true, 0x01}, {'Z', true, 0x1A}, {'@', true, 0x00}, {'[', true, 0x1B},
               {'_', true, 0x1F}, {'a', false, 0},   {'1', false, 0}};
  for (const auto& c : cases) {
    const auto key = frontend::controlKeyOf(static_cast<uint8_t>(c.character));
    ASSERT_EQ(key.has_value(), c.known) << c.character;
    if (!key) continue;
    EXPECT_EQ(key->character, c.code) << c.character;
    EXPECT_EQ(key->scan, *frontend::scanOfCharacter(static_cast<uint8_t>(c.character)));
  }
}

}  // namespace
