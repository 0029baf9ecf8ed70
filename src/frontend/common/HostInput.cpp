#include "frontend/common/HostInput.h"

#include "frontend/common/Recorder.h"
#include "pc98/Keyboard.h"
#include "pc98/Machine.h"
#include "pc98/Mouse.h"
#include "pc98/Sjis.h"

namespace frontend {

namespace {

bool readFromStateTableOnly(uint8_t scan) {
  return scan == pc98::scan::kShift || scan == pc98::scan::kCtrl || isStateOnly(scan);
}

}  // namespace

void HostInput::keyDown(int hostKey, KeyCode code, bool repeat, pc98::Machine& machine) {
  auto& keyboard = machine.keyboard();
  if (!repeat) {
    held_[hostKey] = code.scan;
    keyboard.hold(code.scan);
    if (recorder_ && isStateOnly(code.scan)) recorder_->tapped(code.scan);
  }
  // The state-table keys have nothing to repeat.
  if (readFromStateTableOnly(code.scan) || !keyboard.type(code.scan, code.character) || !recorder_) return;
  recorder_->typed(code.scan, code.character, keyboard.isDown(pc98::scan::kShift),
                   keyboard.isDown(pc98::scan::kCtrl));
}

bool HostInput::keyUp(int hostKey, pc98::Machine& machine) {
  const auto it = held_.find(hostKey);
  if (it == held_.end()) return false;
  const uint8_t scan = it->second;
  held_.erase(it);
  for (const auto& [other, otherScan] : held_)
    if (otherScan == scan) return false;  // the other SHIFT is still down
  auto& keyboard = machine.keyboard();
  keyboard.release(scan);
  if (readFromStateTableOnly(scan)) keyboard.tap(scan);
  return true;
}

bool HostInput::text(std::string_view utf8, pc98::Machine& machine) {
  pendingText_ += pc98::utf8ToSjis(utf8);
  return feed(machine);
}

bool HostInput::feed(pc98::Machine& machine) {
  auto& keyboard = machine.keyboard();
  bool typed = false;
  while (!pendingText_.empty()) {
    const auto first = static_cast<uint8_t>(pendingText_[0]);
    const size_t bytes = pc98::isSjisLead(first) && pendingText_.size() > 1 ? 2 : 1;
    if (keyboard.count() + static_cast<int>(bytes) > pc98::Keyboard::kBufferSize) break;
    if (bytes == 2) {
      const auto second = static_cast<uint8_t>(pendingText_[1]);
      keyboard.type(kInputMethodScan, first);
      keyboard.type(kInputMethodScan, second);
      if (recorder_) recorder_->typedPair(first, second);
    } else {
      const uint8_t scan = scanOfCharacter(first).value_or(kInputMethodScan);
      keyboard.type(scan, first);
      if (recorder_) recorder_->typed(scan, first, false, false);
    }
    pendingText_.erase(0, bytes);
    typed = true;
  }
  return typed;
}

void HostInput::mouseButton(bool left, bool down, pc98::Machine& machine) {
  auto& mouse = machine.mouse();
  (left ? leftDown_ : rightDown_) = down;
  // A click quicker than the program's polling is still seen once.
  const bool click = !down && mouse.changePending();
  if (click)
    mouse.click(left);
  else
    mouse.setButton(left, down);
  if (recorder_)
    recorder_->button(left, click ? ButtonAction::Click : down ? ButtonAction::Press : ButtonAction::Release);
}

void HostInput::mouseMove(int dxMickeys, int dyMickeys, pc98::Machine& machine) {
  machine.mouse().move(dxMickeys, dyMickeys);
  if (recorder_) recorder_->moved(dxMickeys, dyMickeys);
}

bool HostInput::unseen(pc98::Machine& machine) const {
  if (!machine.keyboard().empty() || !pendingText_.empty()) return true;
  return machine.mouse().installed() && machine.mouse().changePending();
}

void HostInput::letGo(pc98::Machine& machine) {
  for (const auto& [hostKey, scan] : held_) machine.keyboard().release(scan);
  held_.clear();
  for (const bool left : {true, false}) {
    bool& down = left ? leftDown_ : rightDown_;
    if (down) machine.mouse().setButton(left, false);
    if (down && recorder_) recorder_->button(left, ButtonAction::Release);
    down = false;
  }
}

std::optional<KeyCode> controlKeyOf(uint8_t character) {
  const bool letter = character >= 'A' && character <= 'Z';
  const bool sign = character == '@' || character == '[' || character == '\\' || character == ']' ||
                    character == '^' || character == '_';
  if (!letter && !sign) return std::nullopt;
  const auto scan = scanOfCharacter(character);
  if (!scan) return std::nullopt;
  return KeyCode{*scan, static_cast<uint8_t>(character - 0x40)};
}

}  // namespace frontend
