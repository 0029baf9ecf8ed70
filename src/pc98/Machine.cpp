#include "pc98/Machine.h"

#include <algorithm>
#include <filesystem>

#include "pc98/BiosWorkArea.h"

namespace pc98 {

namespace {
// The program sits at A:\MRIVIEW.EXE, so there is always a drive A:.
std::vector<DriveMapping> withDriveA(std::vector<DriveMapping> drives) {
  const bool named = std::any_of(drives.begin(), drives.end(),
                                 [](const DriveMapping& d) { return (d.letter & ~0x20) == 'A'; });
  if (!named) drives.push_back({'A', std::filesystem::current_path()});
  return drives;
}

// Longer than the 250 reads of the key-release wait: a program that keeps reading the key-state
// table past that is waiting for the user, not for a key to settle.
constexpr int kStateReadsBeforeIdle = 400;
}  // namespace

Machine::Machine(const MachineConfig& config)
    : config_(config),
      clock_(config.virtualClock),
      keyboard_(memory_),
      mouse_(config.mouse),
      console_(*this),
      dos_(withDriveA(config.drives), clock_),
      display_(ports_, memory_),
      palette_(ports_, display_.state()),
      grcg_(ports_),
      serial_(
          ports_, [this](uint8_t byte) { host().serialByte(byte); }, [this] { idle(); }),
      timer_(ports_) {
  uint8_t flags = 0;
  if (config.graphics == GraphicsOption::On) flags = bios::kGraphicsPresent | bios::kGraphicsSwitchedOn;
  if (config.graphics == GraphicsOption::Off) flags = bios::kGraphicsPresent;
  memory_.write8(bios::kGraphicsFlags, flags);
  memory_.write8(bios::kSystemFlags, 0x00);  // no EGC
  memory_.write8(bios::kClockFlag, 0x00);
}

KeyEntry Machine::keyRead() {
  KeyEntry entry;
  while (!keyboard_.take(entry)) idle();
  quietStateReads_ = 0;
  return entry;
}

bool Machine::keySense(KeyEntry& entry) {
  quietStateReads_ = 0;
  if (keyboard_.peek(entry)) return true;
  // A key the host typed while we waited is seen by this poll, ahead of the mouse.
  idle();
  return keyboard_.peek(entry);
}

uint8_t Machine::keyStateGroup(int group) {
  const uint8_t value = keyboard_.readGroup(group);
  if (++quietStateReads_ >= kStateReadsBeforeIdle) {
    quietStateReads_ = 0;
    idle();
  }
  return value;
}

void Machine::cursorShow(bool visible) {
  cursorVisible_ = visible;
}

void Machine::cursorTo(uint16_t byteOffset) {
  cursorOffset_ = byteOffset;
}

void Machine::buzzerOn() {
  if (buzzer_) return;
  buzzer_ = true;
  buzzerTimedMs_ = 0;
  host().buzzer(*this, true);
}

void Machine::buzzerOff() {
  if (!buzzer_) return;
  buzzer_ = false;
  beeps_.push_back(buzzerTimedMs_);
  host().buzzer(*this, false);
}

void Machine::printerInit() {}

void Machine::printerSend(uint8_t byte) {
  ++printerBytes_;
  host().printerByte(byte);
}

void Machine::timerStart(uint16_t ticks, std::function<void()> callback) {
  timerActive_ = true;
  timerDeadlineMs_ = clock_.nowMs() + 10ull * ticks;
  timerCallback_ = std::move(callback);
  if (buzzer_) buzzerTimedMs_ += 10u * ticks;
}

void Machine::timerService(uint64_t atMostMs) {
  if (!timerActive_) return;
  const uint64_t now = clock_.nowMs();
  if (now < timerDeadlineMs_) {
    const uint64_t until = timerDeadlineMs_ - now > atMostMs ? now + atMostMs : timerDeadlineMs_;
    clock_.advanceTo(until);
    if (clock_.nowMs() < until) host().sleepUntil(*this, until);
  }
  if (clock_.nowMs() >= timerDeadlineMs_) {
    timerActive_ = false;
    auto callback = std::move(timerCallback_);
    timerCallback_ = nullptr;
    if (callback) callback();
  }
}

void Machine::timerStop() {
  timerActive_ = false;
  timerCallback_ = nullptr;
}

MouseStatus Machine::mouseStatus() {
  quietStateReads_ = 0;
  bool changed = false;
  const MouseStatus status = mouse_.status(changed);
  if (!changed) idle();
  return status;
}

void Machine::keyFlush() {
  keyboard_.flush();
}

void Machine::setVector(uint8_t number, uint32_t farAddress) {
  memory_.write16(number * 4u, static_cast<uint16_t>(farAddress));
  memory_.write16(number * 4u + 2, static_cast<uint16_t>(farAddress >> 16));
}

uint32_t Machine::vector(uint8_t number) const {
  return memory_.read16(number * 4u) | (static_cast<uint32_t>(memory_.read16(number * 4u + 2)) << 16);
}

void Machine::terminate(int status) {
  ended_ = true;
  throw Halt{status};
}

void Machine::idle() {
  host().idle(*this);
}

}  // namespace pc98
