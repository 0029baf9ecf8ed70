#include "pc98/IntervalTimer.h"

#include "pc98/PortBus.h"

namespace pc98 {

IntervalTimer::IntervalTimer(PortBus& ports) {
  ports.claimWrite(kCounter2Port, [this](uint8_t v) { counter2(v); });
  ports.claimWrite(kControlPort, [this](uint8_t v) {
    state_.control = v;
    state_.divisorHighNext = false;
  });
}

void IntervalTimer::counter2(uint8_t value) {
  if (state_.divisorHighNext) {
    state_.divisor = static_cast<uint16_t>((state_.divisor & 0x00FF) | (value << 8));
  } else {
    state_.divisor = static_cast<uint16_t>((state_.divisor & 0xFF00) | value);
  }
  state_.divisorHighNext = !state_.divisorHighNext;
}

}  // namespace pc98
