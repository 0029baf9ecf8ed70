#include "frontend/window/WindowInput.h"

#include <SDL.h>

#include "frontend/common/KeyPlaces.h"
#include "frontend/window/WindowKeys.h"
#include "pc98/Machine.h"
#include "pc98/Mouse.h"

namespace frontend {

bool WindowInput::handle(const SDL_Event& event, pc98::Machine& machine) {
  switch (event.type) {
    case SDL_KEYDOWN:
      return keyDown(event.key, machine);
    case SDL_KEYUP:
      return input_.keyUp(event.key.keysym.scancode, machine);
    case SDL_TEXTINPUT:
      return input_.text(event.text.text, machine);
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      return button(event.button, machine);
    case SDL_MOUSEMOTION:
      if (!captured_ || (event.motion.xrel == 0 && event.motion.yrel == 0)) return false;
      input_.mouseMove(event.motion.xrel, event.motion.yrel, machine);
      return true;
    default:
      return false;
  }
}

bool WindowInput::keyDown(const SDL_KeyboardEvent& key, pc98::Machine& machine) {
  const uint16_t mod = key.keysym.mod;
  const bool ctrl = mod & KMOD_CTRL;
  if (key.keysym.scancode == SDL_SCANCODE_F10 && ctrl && captured_) {
    capture(false);
    return false;
  }
  const auto code = keyAtPlace(placeOfScancode(key.keysym.scancode), ctrl && !(mod & (KMOD_ALT | KMOD_GUI)));
  if (!code) return false;
  input_.keyDown(key.keysym.scancode, *code, key.repeat != 0, machine);
  return true;
}

bool WindowInput::button(const SDL_MouseButtonEvent& button, pc98::Machine& machine) {
  if (!machine.mouse().installed() || (button.button != SDL_BUTTON_LEFT && button.button != SDL_BUTTON_RIGHT))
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
  input_.mouseButton(button.button == SDL_BUTTON_LEFT, down, machine);
  return true;
}

void WindowInput::letGo(pc98::Machine& machine) {
  input_.letGo(machine);
  capture(false);
  swallowedButton_ = 0;
}

void WindowInput::capture(bool on) {
  if (captured_ == on) return;
  captured_ = on;
  SDL_SetRelativeMouseMode(on ? SDL_TRUE : SDL_FALSE);
}

}  // namespace frontend
