#include "pc98/Clock.h"

#include <chrono>

namespace pc98 {

namespace {
uint64_t steadyNs() {
  using namespace std::chrono;
  return static_cast<uint64_t>(duration_cast<nanoseconds>(steady_clock::now().time_since_epoch()).count());
}
}  // namespace

Clock::Clock(bool isVirtual) : virtual_(isVirtual), startNs_(steadyNs()) {}

uint64_t Clock::nowMs() const {
  if (virtual_) return virtualMs_;
  return (steadyNs() - startNs_) / 1000000u;
}

void Clock::advanceMs(uint64_t ms) {
  if (virtual_) virtualMs_ += ms;
}

void Clock::advanceTo(uint64_t ms) {
  if (virtual_ && ms > virtualMs_) virtualMs_ = ms;
}

}  // namespace pc98
