#include "frontend/common/RealTimeHost.h"

#include <algorithm>

#include "frontend/common/Blink.h"
#include "pc98/Bios.h"
#include "pc98/Clock.h"
#include "pc98/Machine.h"

namespace frontend {

namespace {

constexpr uint64_t kFrameMs = 16;

}  // namespace

RealTimeHost::RealTimeHost(HostPlatform& platform)
    : platform_(platform), frame_(std::make_unique<pc98::ScreenPixels>()) {}

uint64_t RealTimeHost::idle(pc98::Machine& machine) {
  const bool fresh = eagerIdles_.takeFresh();
  const bool typed = input_.feed(machine);
  if (platform_.deliverInput(machine) || typed) {
    eagerIdles_.delivered();
    return 0;
  }
  if (eagerIdles_.stayAwake(fresh, input_.unseen(machine))) {
    showIfDue(machine);
    return 0;
  }
  const uint64_t waitedFromMs = machine.clock().nowMs();
  wait(machine, std::nullopt, true);
  eagerIdles_.woke();
  return machine.clock().nowMs() - waitedFromMs;
}

void RealTimeHost::sleepUntil(pc98::Machine& machine, uint64_t deadlineMs) {
  // The timer gives the tone its length before it is due, so neither a program held up before
  // starting its timer nor a late wake-up can stretch it.
  const auto& bios = machine.bios();
  if (bios.buzzerSounding() && !toneKnown_ && bios.buzzerTimedMs() > 0) {
    platform_.tone(bios.buzzerTimedMs());
    toneKnown_ = true;
  }
  wait(machine, deadlineMs, false);
}

void RealTimeHost::buzzer(pc98::Machine& machine, bool on) {
  const uint64_t now = machine.clock().nowMs();
  if (on) {
    toneFromMs_ = now;
    toneKnown_ = false;
    return;
  }
  // Switched off without a timer: the tone has the length it had.
  if (!toneKnown_) platform_.tone(now - toneFromMs_);
  toneKnown_ = true;
}

void RealTimeHost::wait(pc98::Machine& machine, std::optional<uint64_t> untilMs, bool stopOnInput) {
  bool composedVisible = !blinkVisible(machine.clock().nowMs());
  bool first = true;
  for (;;) {
    const uint64_t now = machine.clock().nowMs();
    if (untilMs && now >= *untilMs) return;
    // The program is not running, so only the blink phase can change the screen.
    if (first || blinkVisible(now) != composedVisible) {
      show(machine, now);
      composedVisible = blinkVisible(now);
      first = false;
    }
    int timeoutMs = screenBlinks(machine) ? static_cast<int>(msToNextPhase(now)) : -1;
    if (untilMs) {
      const int leftMs = static_cast<int>(*untilMs - now);
      timeoutMs = timeoutMs < 0 ? leftMs : std::min(timeoutMs, leftMs);
    }
    platform_.waitForInput(machine, timeoutMs);
    // What came in goes to the program at its next idle rather than into the middle of the pass
    // it is in, which has looked at SHIFT and CTRL already: a SHIFT let go just before would be
    // taken as held with the next key.
    if (stopOnInput && platform_.inputWaiting()) return;
  }
}

void RealTimeHost::showIfDue(pc98::Machine& machine) {
  const uint64_t now = machine.clock().nowMs();
  if (now - shownAtMs_ >= kFrameMs) show(machine, now);
}

void RealTimeHost::show(pc98::Machine& machine) {
  show(machine, machine.clock().nowMs());
}

void RealTimeHost::show(pc98::Machine& machine, uint64_t nowMs) {
  const bool visible = blinkVisible(nowMs);
  pc98::composeScreen(machine, visible, *frame_, visible);
  platform_.present(machine, *frame_);
  shownAtMs_ = nowMs;
}

}  // namespace frontend
