#pragma once
// Milliseconds since power-on: real in a window, virtual headless so that waiting costs no time.
#include <cstdint>

namespace pc98 {

class Clock {
 public:
  explicit Clock(bool isVirtual);
  bool isVirtual() const { return virtual_; }
  uint64_t nowMs() const;
  // Virtual clock only: time moves on by that much.
  void advanceMs(uint64_t ms);
  // Virtual: jump there; real: nothing (the front-end sleeps).
  void advanceTo(uint64_t ms);

 private:
  bool virtual_;
  uint64_t virtualMs_ = 0;
  uint64_t startNs_ = 0;
};

}  // namespace pc98
