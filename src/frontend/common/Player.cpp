#include "frontend/common/Player.h"

#include <algorithm>
#include <memory>

#include "frontend/common/Dump.h"
#include "frontend/common/KeyMap.h"
#include "pc98/Clock.h"
#include "pc98/DisplayPicture.h"
#include "pc98/Keyboard.h"
#include "pc98/Machine.h"
#include "pc98/Mouse.h"

namespace frontend {

ScriptPlayer::Result ScriptPlayer::onIdle(pc98::Machine& machine) {
  if (!settled(machine) && ++stalledIdles_ < kStallIdles) return Result::Pending;
  if (!readsWhenTaken_) readsWhenTaken_ = machine.mouse().reads();
  if (awaitsMouseRead(machine) && ++stalledIdles_ < kStallIdles) return Result::Pending;
  stalledIdles_ = 0;
  taps_.clear();
  mouseUnseen_ = false;
  // Letting go of the modifiers takes an idle of its own, as pressing them does.
  if (!modifiersAhead_ && !modifiers_.empty()) {
    releaseModifiers(machine);
    return delivered();
  }
  while (next_ < script_.size()) {
    const Step& step = script_[next_];
    if (step.kind == StepKind::Shot || step.kind == StepKind::Dump) {
      // Past it first: a front end that carries on after a lost shot must not take it again.
      ++next_;
      capture(machine, step);
      continue;
    }
    // The modifiers go down one idle ahead of their key: the program looks at them before it
    // looks into the buffer.
    if (step.kind == StepKind::Keys && pressModifiers(machine, step)) return delivered();
    ++next_;
    deliver(machine, step);
    return delivered();
  }
  return Result::Exhausted;
}

ScriptPlayer::Result ScriptPlayer::delivered() {
  readsWhenTaken_.reset();
  return Result::Delivered;
}

// A button step waits for an idle at which the program is reading the mouse, not one in the key
// reader's release wait, where a change would come and go unseen.
bool ScriptPlayer::awaitsMouseRead(pc98::Machine& machine) const {
  auto next =
      std::find_if(script_.begin() + static_cast<std::ptrdiff_t>(next_), script_.end(),
                   [](const Step& s) { return s.kind != StepKind::Shot && s.kind != StepKind::Dump; });
  return next != script_.end() && next->kind == StepKind::MouseButton && machine.mouse().installed() &&
         machine.mouse().reads() == *readsWhenTaken_;
}

bool ScriptPlayer::settled(pc98::Machine& machine) const {
  if (!machine.keyboard().empty()) return false;
  for (uint8_t scan : taps_)
    if (machine.keyboard().isDown(scan)) return false;
  if (mouseUnseen_ && machine.mouse().installed() && machine.mouse().changePending()) return false;
  return machine.clock().nowMs() >= resumeAtMs_;
}

void ScriptPlayer::releaseModifiers(pc98::Machine& machine) {
  for (uint8_t scan : modifiers_)
    if (!held_.count(scan)) machine.keyboard().release(scan);
  modifiers_.clear();
}

void ScriptPlayer::deliver(pc98::Machine& machine, const Step& step) {
  auto& keyboard = machine.keyboard();
  switch (step.kind) {
    case StepKind::Keys:
      return typeKeys(machine, step);
    case StepKind::Hold:
      keyboard.hold(step.scan);
      held_.insert(step.scan);
      return;
    case StepKind::Release:
      keyboard.release(step.scan);
      held_.erase(step.scan);
      return;
    case StepKind::MouseMove:
      machine.mouse().move(step.dxMickeys, step.dyMickeys);
      mouseUnseen_ = true;
      return;
    case StepKind::MouseButton:
      if (step.action == ButtonAction::Click)
        machine.mouse().click(step.left);
      else
        machine.mouse().setButton(step.left, step.action == ButtonAction::Press);
      mouseUnseen_ = true;
      return;
    case StepKind::Wait:
      if (machine.clock().isVirtual())
        machine.clock().advanceMs(step.waitMs);
      else
        resumeAtMs_ = machine.clock().nowMs() + step.waitMs;
      return;
    case StepKind::Shot:
    case StepKind::Dump:
      return;
  }
}

bool ScriptPlayer::pressModifiers(pc98::Machine& machine, const Step& step) {
  auto& keyboard = machine.keyboard();
  bool pressed = false;
  for (const KeyStroke& key : step.keys) {
    for (const auto& [wanted, scan] :
         {std::pair{key.shift, pc98::scan::kShift}, std::pair{key.ctrl, pc98::scan::kCtrl}}) {
      if (!wanted || keyboard.isDown(scan)) continue;
      keyboard.hold(scan);
      modifiers_.push_back(scan);
      pressed = true;
    }
  }
  modifiersAhead_ |= pressed;
  return pressed;
}

void ScriptPlayer::typeKeys(pc98::Machine& machine, const Step& step) {
  auto& keyboard = machine.keyboard();
  modifiersAhead_ = false;
  for (const KeyStroke& key : step.keys) {
    if (key.buffered) {
      keyboard.type(key.scan, key.character);
    } else {
      keyboard.tap(key.scan);
      taps_.push_back(key.scan);
    }
  }
}

void ScriptPlayer::capture(const pc98::Machine& machine, const Step& step) const {
  const std::string where = "script line " + std::to_string(step.line) + ": ";
  std::string error;
  if (step.kind == StepKind::Shot) {
    auto pixels = std::make_unique<pc98::ScreenPixels>();
    pc98::composeScreen(machine, true, *pixels);
    if (!captures_.shot(step.path, *pixels, error)) throw HostError(where + printable(error));
    return;
  }
  if (!captures_.dump(step.path, dumpJson(machine), error)) throw HostError(where + printable(error));
}

}  // namespace frontend
