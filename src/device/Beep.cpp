#include "device/Arguments.h"
#include "device/Library.h"
#include "pc98/Bios.h"
#include "pc98/Machine.h"

namespace device {

namespace {
constexpr uint16_t kInterruptMaskPort = 0x02;
constexpr uint8_t kTimerOnly = 0xFE;  // IRQ 0 open, every other line masked
constexpr uint16_t kShortestTimedMs = 20;
}  // namespace

void Library::BEEP(int32_t milliseconds) {
  const uint16_t durationMs = low16u(milliseconds);
  const uint8_t savedMask = machine_.in8(kInterruptMaskPort);
  machine_.out8(kInterruptMaskPort, kTimerOnly);
  machine_.bios().buzzerOn();
  if (durationMs >= kShortestTimedMs) {
    bool waiting = true;
    machine_.bios().timerStart(durationMs / 10, [&waiting] { waiting = false; });
    while (waiting) machine_.bios().timerService();
  }
  machine_.out8(kInterruptMaskPort, savedMask);
  machine_.bios().buzzerOff();
}

}  // namespace device
