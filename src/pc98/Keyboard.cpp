#include "pc98/Keyboard.h"

#include "pc98/Memory.h"

namespace pc98 {

bool Keyboard::type(uint8_t scan, uint8_t character) {
  if (count_ == kBufferSize) return false;
  buffer_[(head_ + count_) % kBufferSize] = {scan, character};
  ++count_;
  if (!isDown(scan)) releaseAfterRead(scan);
  setBit(scan, true);
  return true;
}

void Keyboard::tap(uint8_t scan) {
  if (!isDown(scan)) releaseAfterRead(scan);
  setBit(scan, true);
}

void Keyboard::hold(uint8_t scan) {
  releasePending_[(scan >> 3) & 15] &= static_cast<uint8_t>(~(1u << (scan & 7)));
  setBit(scan, true);
}

void Keyboard::release(uint8_t scan) {
  releasePending_[(scan >> 3) & 15] &= static_cast<uint8_t>(~(1u << (scan & 7)));
  setBit(scan, false);
}

bool Keyboard::isDown(uint8_t scan) const {
  return (memory_.read8(kStateTable + ((scan >> 3) & 15)) >> (scan & 7)) & 1;
}

bool Keyboard::peek(KeyEntry& entry) const {
  if (count_ == 0) return false;
  entry = buffer_[head_];
  return true;
}

bool Keyboard::take(KeyEntry& entry) {
  if (!remove(entry)) return false;
  ++taken_;
  return true;
}

bool Keyboard::remove(KeyEntry& entry) {
  if (!peek(entry)) return false;
  head_ = (head_ + 1) % kBufferSize;
  --count_;
  const int group = (entry.scan >> 3) & 15;
  const uint8_t bit = static_cast<uint8_t>(1u << (entry.scan & 7));
  bool stillQueued = false;
  for (int i = 0; i < count_; ++i) stillQueued |= buffer_[(head_ + i) % kBufferSize].scan == entry.scan;
  if ((releasePending_[group] & bit) && !stillQueued) {
    releasePending_[group] &= static_cast<uint8_t>(~bit);
    setBit(entry.scan, false);
  }
  return true;
}

void Keyboard::flush() {
  KeyEntry entry;
  while (remove(entry)) {
  }
}

uint8_t Keyboard::readGroup(int group) {
  group &= 15;
  const uint8_t value = memory_.read8(kStateTable + group);
  // Taps whose key is not waiting in the buffer have now been seen.
  uint8_t pending = releasePending_[group];
  for (int bit = 0; bit < 8; ++bit) {
    if (!((pending >> bit) & 1)) continue;
    const uint8_t scan = static_cast<uint8_t>(group * 8 + bit);
    bool queued = false;
    for (int i = 0; i < count_; ++i) queued |= buffer_[(head_ + i) % kBufferSize].scan == scan;
    if (queued) continue;
    releasePending_[group] &= static_cast<uint8_t>(~(1u << bit));
    setBit(scan, false);
  }
  return value;
}

void Keyboard::setBit(uint8_t scan, bool down) {
  const uint32_t address = kStateTable + ((scan >> 3) & 15);
  const uint8_t bit = static_cast<uint8_t>(1u << (scan & 7));
  const uint8_t old = memory_.read8(address);
  memory_.write8(address, down ? (old | bit) : (old & static_cast<uint8_t>(~bit)));
}

void Keyboard::releaseAfterRead(uint8_t scan) {
  releasePending_[(scan >> 3) & 15] |= static_cast<uint8_t>(1u << (scan & 7));
}

}  // namespace pc98
