#pragma once
// The interval timer's counter 2, the serial line's baud clock: the control word at 77h, the
// divisor at 75h, low byte then high byte. Its input clock is told by the BIOS flag at 0000:0501.
#include <cstdint>

namespace pc98 {

class PortBus;

struct IntervalTimerState {
  uint8_t control = 0;   // last value written to port 77h
  uint16_t divisor = 0;  // counter 2
  bool divisorHighNext = false;
};

class IntervalTimer {
 public:
  static constexpr uint16_t kCounter2Port = 0x75;
  static constexpr uint16_t kControlPort = 0x77;
  static constexpr uint8_t kCounter2SquareWave = 0xB6;  // control word: counter 2, both bytes, mode 3
  static constexpr int32_t kClockHz = 2457600;
  static constexpr int32_t kSlowClockHz = 1996800;  // machines with the slow clock (BIOS flag)

  explicit IntervalTimer(PortBus& ports);

  const IntervalTimerState& state() const { return state_; }

 private:
  void counter2(uint8_t value);

  IntervalTimerState state_;
};

}  // namespace pc98
