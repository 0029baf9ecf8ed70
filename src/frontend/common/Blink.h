#pragma once
// The display's blinking: blinking text and the text cursor show for one 500 ms phase and hide
// for the next. A front end that presents frames redraws when the phase turns.
#include <cstdint>

namespace pc98 {
class Machine;
}

namespace frontend {

constexpr uint64_t kBlinkPhaseMs = 500;

inline bool blinkVisible(uint64_t nowMs) {
  return (nowMs / kBlinkPhaseMs) % 2 == 0;
}

inline uint64_t msToNextPhase(uint64_t nowMs) {
  return kBlinkPhaseMs - nowMs % kBlinkPhaseMs;
}

// Whether anything on the screen changes with the blink phase.
bool screenBlinks(const pc98::Machine& machine);

}  // namespace frontend
