#include "frontend/window/WindowHost.h"

#include <SDL.h>

#include <iostream>

#include "frontend/common/ScreenGuide.h"
#include "frontend/window/WindowPanel.h"
#include "pc98/Clock.h"
#include "pc98/Host.h"
#include "pc98/Machine.h"

namespace frontend {

namespace {

constexpr SDL_Scancode kPanelKey = SDL_SCANCODE_F11;

bool isInput(const SDL_Event& event) {
  return event.type >= SDL_KEYDOWN && event.type <= SDL_MOUSEWHEEL;
}

bool isFocusLost(const SDL_Event& event) {
  return event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_FOCUS_LOST;
}

}  // namespace

WindowHost::WindowHost(WindowDisplay& display, WindowBuzzer& buzzer, HostOutputs& outputs,
                       ScriptPlayer* player, const StopSignals& signals)
    : display_(display),
      buzzer_(buzzer),
      outputs_(outputs),
      player_(player),
      signals_(signals),
      realTime_(*this),
      input_(realTime_.input()) {
  updateTitle();
}

void WindowHost::record(Recorder* recorder) {
  recorder_ = recorder;
  realTime_.input().record(recorder);
}

void WindowHost::noteSound() {
  std::string driver;
  if (buzzer_.settled(driver) != std::optional<bool>(false)) return;
  std::cerr << "mriview: no sound device; the beeps are silent\n";
  outputs_.log().note("audio none");
}

void WindowHost::idle(pc98::Machine& machine) {
  noteSound();
  outputs_.flush();
  if (recorder_ && !player_) recorder_->account(machine);
  if (outputs_.lastLost() != lostInTitle_) updateTitle();
  if (player_ && replay(machine)) return;
  const uint64_t waitedMs = realTime_.idle(machine);
  if (recorder_) recorder_->paused(waitedMs);
}

// True while the script runs; until it is over the person's keys and mouse go nowhere.
bool WindowHost::replay(pc98::Machine& machine) {
  ScriptPlayer::Result result = ScriptPlayer::Result::Pending;
  try {
    result = player_->onIdle(machine);
  } catch (const HostError& e) {
    outputs_.lost(e.what());
  }
  deliverInput(machine);
  if (result == ScriptPlayer::Result::Exhausted) {
    player_ = nullptr;
    if (recorder_) recorder_->skipTo(machine);
    return false;
  }
  if (result == ScriptPlayer::Result::Pending && machine.clock().nowMs() < player_->resumeAtMs())
    realTime_.waitUntil(machine, player_->resumeAtMs());
  else
    realTime_.showIfDue(machine);
  return true;
}

void WindowHost::sleepUntil(pc98::Machine& machine, uint64_t deadlineMs) {
  if (recorder_ && !player_) recorder_->account(machine);
  realTime_.sleepUntil(machine, deadlineMs);
}

void WindowHost::buzzer(pc98::Machine& machine, bool on) {
  realTime_.buzzer(machine, on);
  outputs_.buzzer(machine, on);
}

void WindowHost::waitForInput(pc98::Machine& /*machine*/, int timeoutMs) {
  if (SDL_WaitEventTimeout(nullptr, timeoutMs)) takeEvents();
}

void WindowHost::takeEvents() {
  SDL_Event event;
  while (SDL_PollEvent(&event)) {
    if (event.type == SDL_QUIT) throw pc98::Halt{signals_.quitStatus()};
    if (event.type == SDL_WINDOWEVENT) {
      display_.invalidate();
      if (isFocusLost(event)) inbox_.push_back(event);
      continue;
    }
    if (event.type == SDL_KEYDOWN && event.key.keysym.scancode == SDL_SCANCODE_RETURN &&
        (event.key.keysym.mod & KMOD_ALT)) {
      if (!event.key.repeat) display_.toggleFullscreen();
      continue;
    }
    if (event.type == SDL_KEYDOWN && event.key.keysym.scancode == kPanelKey) {
      if (!event.key.repeat) togglePanel();
      continue;
    }
    if (isInput(event)) inbox_.push_back(event);
  }
  // An exposed or resized window is drawn again at once, whether or not the screen changes.
  display_.refresh();
}

bool WindowHost::deliverInput(pc98::Machine& machine) {
  takeEvents();
  bool delivered = false;
  for (const SDL_Event& event : inbox_) {
    if (isFocusLost(event)) {
      input_.letGo(machine);
      updateTitle();
    } else if (!player_) {
      delivered |= input_.handle(event, machine);
    }
  }
  inbox_.clear();
  if (input_.captured() != capturedInTitle_) updateTitle();
  return delivered;
}

void WindowHost::present(const pc98::Machine& machine, const pc98::ScreenPixels& frame) {
  follow(guideOf(machine));
  display_.show(frame);
  // The first frame does not wait for the sound device; the device is asked for right after it.
  buzzer_.open();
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
