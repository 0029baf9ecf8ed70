#include "frontend/window/WindowHost.h"

#include <SDL.h>

#include <algorithm>
#include <utility>

#include "frontend/common/Blink.h"
#include "frontend/common/ScreenGuide.h"
#include "pc98/Bios.h"
#include "pc98/Clock.h"
#include "pc98/Host.h"
#include "pc98/Machine.h"

namespace frontend {

namespace {

// While the program is busy with input it has been given, the screen follows at about 60 Hz.
constexpr uint64_t kFrameMs = 16;

constexpr SDL_Keycode kPanelKey = SDLK_F11;

bool inputQueued() {
  SDL_Event event;
  SDL_PumpEvents();
  return SDL_PeepEvents(&event, 1, SDL_PEEKEVENT, SDL_KEYDOWN, SDL_MOUSEWHEEL) > 0;
}

}  // namespace

WindowHost::WindowHost(WindowDisplay& display, WindowBuzzer& buzzer, HostOutputs& outputs,
                       ScriptPlayer* player, const StopSignals& signals)
    : display_(display),
      buzzer_(buzzer),
      outputs_(outputs),
      player_(player),
      signals_(signals),
      frame_(std::make_unique<pc98::ScreenPixels>()) {
  updateTitle();
}

void WindowHost::record(Recorder* recorder) {
  recorder_ = recorder;
  input_.record(recorder);
}

void WindowHost::idle(pc98::Machine& machine) {
  outputs_.flush();
  if (recorder_ && !player_) recorder_->account(machine);
  if (outputs_.lastLost() != lostInTitle_) updateTitle();
  const bool fresh = eagerIdles_.takeFresh();
  if (player_ && replay(machine)) return;
  const bool typed = input_.feed(machine);
  if (pollEvents(machine) || typed) {
    eagerIdles_.delivered();
    return;
  }
  if (eagerIdles_.stayAwake(fresh, input_.unseen(machine))) {
    showIfDue(machine);
    return;
  }
  const uint64_t waitedFromMs = machine.clock().nowMs();
  wait(machine, std::nullopt, true);
  if (recorder_) recorder_->paused(machine.clock().nowMs() - waitedFromMs);
  eagerIdles_.woke();
}

// True while the script runs; until it is over the person's keys and mouse go nowhere.
bool WindowHost::replay(pc98::Machine& machine) {
  ScriptPlayer::Result result = ScriptPlayer::Result::Pending;
  try {
    result = player_->onIdle(machine);
  } catch (const HostError& e) {
    outputs_.lost(e.what());
  }
  if (result == ScriptPlayer::Result::Exhausted) {
    player_ = nullptr;
    if (recorder_) recorder_->skipTo(machine);
    return false;
  }
  pollEvents(machine);
  if (result == ScriptPlayer::Result::Pending && machine.clock().nowMs() < player_->resumeAtMs())
    wait(machine, player_->resumeAtMs(), false);
  else
    showIfDue(machine);
  return true;
}

void WindowHost::sleepUntil(pc98::Machine& machine, uint64_t deadlineMs) {
  if (recorder_ && !player_) recorder_->account(machine);
  if (machine.bios().buzzerSounding()) buzzer_.plan(machine.bios().buzzerTimedMs());
  wait(machine, deadlineMs, false);
}

void WindowHost::wait(pc98::Machine& machine, std::optional<uint64_t> untilMs, bool stopOnInput) {
  bool composedVisible = !blinkVisible(machine.clock().nowMs());
  bool first = true;
  for (;;) {
    const uint64_t now = machine.clock().nowMs();
    if (untilMs && now >= *untilMs) return;
    // The program is not running, so only the blink phase can change the screen.
    if (first || blinkVisible(now) != composedVisible) {
      compose(machine, now);
      composedVisible = blinkVisible(now);
      first = false;
    }
    display_.show(*frame_);
    shownAtMs_ = now;
    int timeoutMs = screenBlinks(machine) ? static_cast<int>(msToNextPhase(now)) : -1;
    if (untilMs) {
      const int leftMs = static_cast<int>(*untilMs - now);
      timeoutMs = timeoutMs < 0 ? leftMs : std::min(timeoutMs, leftMs);
    }
    if (!SDL_WaitEventTimeout(nullptr, timeoutMs)) continue;
    // Input waits in SDL's queue for the program's next idle rather than going into the pass it
    // is in, which has read SHIFT and CTRL already: a SHIFT let go just before would be taken as
    // held with the next key.
    if (stopOnInput && inputQueued()) return;
    if (pollEvents(machine) && stopOnInput) return;
  }
}

bool WindowHost::pollEvents(pc98::Machine& machine) {
  bool delivered = false;
  SDL_Event event;
  while (SDL_PollEvent(&event)) delivered |= handle(event, machine);
  return delivered;
}

bool WindowHost::handle(const SDL_Event& event, pc98::Machine& machine) {
  switch (event.type) {
    case SDL_QUIT:
      throw pc98::Halt{signals_.quitStatus()};
    case SDL_WINDOWEVENT:
      if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
        input_.letGo(machine);
        updateTitle();
      }
      display_.invalidate();
      return false;
    case SDL_KEYDOWN:
      if (event.key.keysym.sym == SDLK_RETURN && (event.key.keysym.mod & KMOD_ALT)) {
        if (!event.key.repeat) display_.toggleFullscreen();
        return false;
      }
      if (event.key.keysym.sym == kPanelKey) {
        if (!event.key.repeat) togglePanel();
        return false;
      }
      break;
    default:
      break;
  }
  if (player_) return false;
  const bool delivered = input_.handle(event, machine);
  if (input_.captured() != capturedInTitle_) updateTitle();
  return delivered;
}

void WindowHost::compose(const pc98::Machine& machine, uint64_t nowMs) {
  const bool visible = blinkVisible(nowMs);
  pc98::composeScreen(machine, visible, *frame_, visible);
  follow(guideOf(machine));
}

void WindowHost::follow(const ScreenGuide& guide) {
  display_.describe(guide);
  if (guide.screen == screenInTitle_) return;
  screenInTitle_ = guide.screen;
  updateTitle();
}

void WindowHost::togglePanel() {
  display_.togglePanel();
  updateTitle();
}

void WindowHost::showIfDue(pc98::Machine& machine) {
  const uint64_t now = machine.clock().nowMs();
  if (now - shownAtMs_ < kFrameMs) return;
  compose(machine, now);
  display_.show(*frame_);
  shownAtMs_ = now;
}

void WindowHost::buzzer(pc98::Machine& machine, bool on) {
  buzzer_.sound(on, machine.clock().nowMs());
  outputs_.buzzer(machine, on);
}

void WindowHost::pagePrinted(const std::filesystem::path& file) {
  lastPage_ = file.string();
  updateTitle();
}

void WindowHost::updateTitle() {
  capturedInTitle_ = input_.captured();
  lostInTitle_ = outputs_.lastLost();
  std::string title = "mriview \u2014 " + std::string(screenName(screenInTitle_));
  title += std::string(" - ") + kPanelKeyName + (display_.panelShown() ? " hides" : " shows") + " the English panel";
  if (!lostInTitle_.empty()) title += " - output lost: " + lostInTitle_;
  if (capturedInTitle_) title += " - mouse captured (Ctrl+F10 frees it)";
  if (!lastPage_.empty()) title += " - printed " + lastPage_;
  display_.setTitle(title);
}

}  // namespace frontend
