#include "pc98/Bios.h"

#include "pc98/CharacterGenerator.h"
#include "pc98/Clock.h"
#include "pc98/Host.h"
#include "pc98/Keyboard.h"
#include "pc98/Machine.h"

namespace pc98 {

namespace {
// Longer than the 250 reads of the key-release wait: a program that keeps reading the key-state
// table past that is waiting for the user, not for a key to settle.
constexpr int kStateReadsBeforeIdle = 400;
}  // namespace

Glyph Bios::fontPattern(uint16_t code) const { return font_.pattern(code); }

KeyEntry Bios::keyRead() {
  KeyEntry entry;
  while (!machine_.keyboard().take(entry)) idle();
  quietStateReads_ = 0;
  return entry;
}

bool Bios::keySense(KeyEntry& entry) {
  quietStateReads_ = 0;
  if (machine_.keyboard().peek(entry)) return true;
  // A key the host typed while we waited is seen by this poll, ahead of the mouse.
  idle();
  return machine_.keyboard().peek(entry);
}

uint8_t Bios::keyStateGroup(int group) {
  const uint8_t value = machine_.keyboard().readGroup(group);
  if (++quietStateReads_ >= kStateReadsBeforeIdle) {
    quietStateReads_ = 0;
    idle();
  }
  return value;
}

void Bios::cursorShow(bool visible) {
  cursorVisible_ = visible;
}

void Bios::cursorTo(uint16_t byteOffset) {
  cursorOffset_ = byteOffset;
}

void Bios::buzzerOn() {
  if (buzzer_) return;
  buzzer_ = true;
  buzzerTimedMs_ = 0;
  machine_.host().buzzer(machine_, true);
}

void Bios::buzzerOff() {
  if (!buzzer_) return;
  buzzer_ = false;
  beeps_.push_back(buzzerTimedMs_);
  machine_.host().buzzer(machine_, false);
}

void Bios::printerInit() {}

void Bios::printerSend(uint8_t byte) {
  ++printerBytes_;
  machine_.host().printerByte(byte);
}

void Bios::timerStart(uint16_t ticks, std::function<void()> callback) {
  timerActive_ = true;
  timerDeadlineMs_ = machine_.clock().nowMs() + 10ull * ticks;
  timerCallback_ = std::move(callback);
  if (buzzer_) buzzerTimedMs_ += 10u * ticks;
}

void Bios::timerService(uint64_t atMostMs) {
  if (!timerActive_) return;
  const uint64_t now = machine_.clock().nowMs();
  if (now < timerDeadlineMs_) {
    const uint64_t until = timerDeadlineMs_ - now > atMostMs ? now + atMostMs : timerDeadlineMs_;
    machine_.clock().advanceTo(until);
    if (machine_.clock().nowMs() < until) machine_.host().sleepUntil(machine_, until);
  }
  if (machine_.clock().nowMs() >= timerDeadlineMs_) {
    timerActive_ = false;
    auto callback = std::move(timerCallback_);
    timerCallback_ = nullptr;
    if (callback) callback();
  }
}

void Bios::timerStop() {
  timerActive_ = false;
  timerCallback_ = nullptr;
}

void Bios::idle() {
  machine_.idle();
}

}  // namespace pc98
