#include "frontend/window/WindowInput.h"

#include <SDL.h>

#include "frontend/common/KeyMap.h"
#include "frontend/window/WindowKeys.h"
#include "pc98/Machine.h"
#include "pc98/Sjis.h"

namespace frontend {

namespace {

bool readFromStateTableOnly(uint8_t scan) {
  return scan == pc98::scan::kShift || scan == pc98::scan::kCtrl || isStateOnly(scan);
}

}  // namespace

bool WindowInput::handle(const SDL_Event& event, pc98::Machine& machine) {
  switch (event.type) {
    case SDL_KEYDOWN:
      return keyDown(event.key, machine);
    case SDL_KEYUP:
      return keyUp(event.key, machine);
    case SDL_TEXTINPUT:
      pendingText_ += pc98::utf8ToSjis(event.text.text);
      return feed(machine);
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      return button(event.button, machine);
    case SDL_MOUSEMOTION:
      if (!captured_ || (event.motion.xrel == 0 && event.motion.yrel == 0)) return false;
      machine.mouse().move(event.motion.xrel, event.motion.yrel);
      return true;
    default:
      return false;
  }
}

bool WindowInput::keyDown(const SDL_KeyboardEvent& key, pc98::Machine& machine) {
  const SDL_Keycode symbol = key.keysym.sym;
  const bool ctrl = key.keysym.mod & KMOD_CTRL;
  if (symbol == SDLK_F10 && ctrl && captured_) {
    capture(false);
    return false;
  }
  auto code = pc98KeyOfSymbol(symbol);
  if (!code && ctrl) code = controlKeyOfSymbol(symbol);
  if (!code) return false;
  if (!key.repeat) press(key.keysym.scancode, code->scan, machine);
  // The PC-98 keyboard repeats a held key; the state-table keys have nothing to repeat.
  if (!readFromStateTableOnly(code->scan)) machine.keyboard().type(code->scan, code->character);
  return true;
}

bool WindowInput::keyUp(const SDL_KeyboardEvent& key, pc98::Machine& machine) {
  const auto it = held_.find(key.keysym.scancode);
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

void WindowInput::press(int hostScancode, uint8_t scan, pc98::Machine& machine) {
  held_[hostScancode] = scan;
  machine.keyboard().hold(scan);
}

bool WindowInput::feed(pc98::Machine& machine) {
  auto& keyboard = machine.keyboard();
  bool typed = false;
  while (!pendingText_.empty()) {
    const auto first = static_cast<uint8_t>(pendingText_[0]);
    const size_t bytes = pc98::isSjisLead(first) && pendingText_.size() > 1 ? 2 : 1;
    if (keyboard.count() + static_cast<int>(bytes) > pc98::Keyboard::kBufferSize) break;
    if (bytes == 2) {
      keyboard.type(kInputMethodScan, first);
      keyboard.type(kInputMethodScan, static_cast<uint8_t>(pendingText_[1]));
    } else {
      keyboard.type(scanOfCharacter(first).value_or(kInputMethodScan), first);
    }
    pendingText_.erase(0, bytes);
    typed = true;
  }
  return typed;
}

bool WindowInput::button(const SDL_MouseButtonEvent& button, pc98::Machine& machine) {
  auto& mouse = machine.mouse();
  if (!mouse.installed() || (button.button != SDL_BUTTON_LEFT && button.button != SDL_BUTTON_RIGHT))
    return false;
  const bool down = button.type == SDL_MOUSEBUTTONDOWN;
  if (down && !captured_) {
    capture(true);
    swallowedButton_ = button.button;
    return false;
  }
  if (!down && swallowedButton_ == button.button) {
    swallowedButton_ = 0;
    return false;
  }
  if (!captured_) return false;
  const bool left = button.button == SDL_BUTTON_LEFT;
  // A click quicker than the program's polling is still seen once.
  if (!down && mouse.changePending())
    mouse.click(left);
  else
    mouse.setButton(left, down);
  return true;
}

bool WindowInput::unseen(pc98::Machine& machine) const {
  if (!machine.keyboard().empty() || !pendingText_.empty()) return true;
  return machine.mouse().installed() && machine.mouse().changePending();
}

void WindowInput::letGo(pc98::Machine& machine) {
  for (const auto& [hostScancode, scan] : held_) machine.keyboard().release(scan);
  held_.clear();
  if (captured_) {
    machine.mouse().setButton(true, false);
    machine.mouse().setButton(false, false);
  }
  capture(false);
  swallowedButton_ = 0;
}

void WindowInput::capture(bool on) {
  if (captured_ == on) return;
  captured_ = on;
  SDL_SetRelativeMouseMode(on ? SDL_TRUE : SDL_FALSE);
}

}  // namespace frontend
