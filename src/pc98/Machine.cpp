#include "pc98/Machine.h"

#include <algorithm>
#include <filesystem>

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
      dos_(withDriveA(config.drives), clock_) {
  uint8_t flags = 0;
  if (config.graphics == GraphicsOption::On) flags = 0x07;
  if (config.graphics == GraphicsOption::Off) flags = 0x06;
  memory_.write8(kGraphicsFlags, flags);
  memory_.write8(kSystemFlags, 0x00);  // no EGC
  memory_.write8(kClockFlag, 0x00);
  resetDisplayDefaults();
}

void Machine::resetDisplayDefaults() {
  display_ = DisplayState{};
  // Until a program programs it, the analog palette holds the eight basic colours and their dim
  // halves, as after power-on.
  for (int i = 0; i < 16; ++i) {
    const uint8_t level = i < 8 ? 15 : 7;
    display_.palette[i] = {static_cast<uint8_t>((i & 2) ? level : 0),
                           static_cast<uint8_t>((i & 4) ? level : 0),
                           static_cast<uint8_t>((i & 1) ? level : 0)};
  }
}

void Machine::out8(uint16_t port, uint8_t value) {
  switch (port) {
    case 0xA2:  // display controller command: start / stop the graphics display
      if (value == 0x0D) display_.graphicsOn = true;
      if (value == 0x0C) display_.graphicsOn = false;
      break;
    case 0xA4:
      display_.shownPage = value & 1;
      break;
    case 0xA6:
      memory_.selectDrawingPage(value & 1);
      break;
    case 0xA8:
      if (display_.analog16)
        display_.paletteIndex = value & 15;
      else
        display_.digitalPalette[0] = value;
      break;
    case 0xAA:
      if (display_.analog16)
        display_.palette[display_.paletteIndex].g = value & 15;
      else
        display_.digitalPalette[1] = value;
      break;
    case 0xAC:
      if (display_.analog16)
        display_.palette[display_.paletteIndex].r = value & 15;
      else
        display_.digitalPalette[2] = value;
      break;
    case 0xAE:
      if (display_.analog16)
        display_.palette[display_.paletteIndex].b = value & 15;
      else
        display_.digitalPalette[3] = value;
      break;
    case 0x6A:
      if (value == 0x00) display_.analog16 = false;
      if (value == 0x01) display_.analog16 = true;
      break;
    case 0x68:
      display_.modeFlipFlop = value;
      break;
    case 0x7C:
      display_.grcgMode = value;
      display_.grcgTileIndex = 0;
      break;
    case 0x7E:
      display_.grcgTile[display_.grcgTileIndex] = value;
      display_.grcgTileIndex = (display_.grcgTileIndex + 1) & 3;
      break;
    case 0x30:
      serialSend(value);
      break;
    case 0x32:
      serialCommand(value);
      break;
    case 0x75:
      counter2Write(value);
      break;
    case 0x77:
      serial_.timerControl = value;
      serial_.divisorHighNext = false;
      break;
    default:  // 5Fh (recovery wait) and everything else: no visible effect
      break;
  }
}

// After an internal reset (bit 6) the controller takes the next byte as its mode.
void Machine::serialCommand(uint8_t value) {
  if (serial_.expectMode) {
    serial_.mode = value;
    serial_.expectMode = false;
  } else if (value & 0x40) {
    serial_.expectMode = true;
  } else {
    serial_.command = value;
  }
}

void Machine::counter2Write(uint8_t value) {
  if (serial_.divisorHighNext) {
    serial_.baudDivisor = static_cast<uint16_t>((serial_.baudDivisor & 0x00FF) | (value << 8));
  } else {
    serial_.baudDivisor = static_cast<uint16_t>((serial_.baudDivisor & 0xFF00) | value);
  }
  serial_.divisorHighNext = !serial_.divisorHighNext;
}

// DSR on; transmitter ready and empty. A transmitter held back is a poll that found nothing.
uint8_t Machine::serialStatus() {
  if (serial_.transmitterReady) return 0x85;
  idle();
  return 0x80;
}

void Machine::out16(uint16_t port, uint16_t value) {
  out8(port, static_cast<uint8_t>(value));
}

uint8_t Machine::in8(uint16_t port) {
  switch (port) {
    case 0xA0:
      return 0x04;  // display controller: queue empty, no figure in progress
    case 0x6A:
      return display_.analog16 ? 1 : 0;
    case 0x32:
      return serialStatus();
    case 0x33:
      return 0x9F;  // serial signals, low active: clear-to-send and carrier on, no ring
    default:
      return 0xFF;
  }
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

void Machine::serialSend(uint8_t byte) {
  host().serialByte(byte);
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
