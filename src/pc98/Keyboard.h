#pragma once
// The keyboard as the BIOS keeps it: a buffer of 16 (scan code, character code) pairs and the
// 16-byte key-state table in the work area at 0000:052A.
#include <array>
#include <cstdint>

namespace pc98 {

class Memory;

// Scan codes of the keys the program knows by name. The key-state table has a bit for each code:
// byte code / 8, bit code % 8.
namespace scan {
inline constexpr uint8_t kEsc = 0x00;
inline constexpr uint8_t kBackspace = 0x0E;
inline constexpr uint8_t kTab = 0x0F;
inline constexpr uint8_t kReturn = 0x1C;
inline constexpr uint8_t kXfer = 0x35;  // also what an input method's bytes arrive with
inline constexpr uint8_t kRollUp = 0x36;
inline constexpr uint8_t kRollDown = 0x37;
inline constexpr uint8_t kIns = 0x38;
inline constexpr uint8_t kDel = 0x39;
inline constexpr uint8_t kUp = 0x3A;
inline constexpr uint8_t kLeft = 0x3B;
inline constexpr uint8_t kRight = 0x3C;
inline constexpr uint8_t kDown = 0x3D;
inline constexpr uint8_t kHome = 0x3E;
inline constexpr uint8_t kHelp = 0x3F;
inline constexpr uint8_t kStop = 0x60;
inline constexpr uint8_t kCopy = 0x61;
inline constexpr uint8_t kF1 = 0x62;  // F1–F10 follow in order
inline constexpr uint8_t kShift = 0x70;
inline constexpr uint8_t kCtrl = 0x74;
}  // namespace scan

struct KeyEntry {
  uint8_t scan = 0;
  uint8_t character = 0;
};

class Keyboard {
 public:
  static constexpr uint32_t kStateTable = 0x052A;
  static constexpr int kBufferSize = 16;

  explicit Keyboard(Memory& memory) : memory_(memory) {}

  // Host side. A typed key goes into the buffer (dropped when it is full) with its key-state bit
  // down until the program reads it or the buffer is emptied.
  bool type(uint8_t scan, uint8_t character);
  // A key that never enters the buffer (STOP, COPY, SHIFT, CTRL): down until its group is read.
  void tap(uint8_t scan);
  void hold(uint8_t scan);
  void release(uint8_t scan);
  bool isDown(uint8_t scan) const;

  // Program side (keyboard BIOS 00h, 01h, 04h and MS-DOS 0Ch).
  bool empty() const { return count_ == 0; }
  int count() const { return count_; }
  bool peek(KeyEntry& entry) const;
  bool take(KeyEntry& entry);
  void flush();
  // How many entries the program has taken out of the buffer so far; an emptying drops entries
  // without taking them.
  uint64_t taken() const { return taken_; }
  // Reads one group byte; taps reported by it are let go afterwards.
  uint8_t readGroup(int group);

 private:
  void setBit(uint8_t scan, bool down);
  void releaseAfterRead(uint8_t scan);
  bool remove(KeyEntry& entry);

  Memory& memory_;
  std::array<KeyEntry, kBufferSize> buffer_{};
  int head_ = 0;
  int count_ = 0;
  uint64_t taken_ = 0;
  // Keys to let go once the program has seen them (one bit per scan code).
  std::array<uint8_t, 16> releasePending_{};
};

}  // namespace pc98
