#pragma once
// The person's keyboard and mouse in the window, for HostInput to turn into what the PC-98
// keyboard and mouse driver see. Keys are bound by their place (KeyPlaces.h); characters come
// through SDL text input, so an input method's text arrives whole.
//
// The mouse reaches the driver while it is captured: a click into the window captures it (that
// click goes no further), Ctrl+F10 or leaving the window frees it.
#include "frontend/common/HostInput.h"

union SDL_Event;
struct SDL_KeyboardEvent;
struct SDL_MouseButtonEvent;

namespace pc98 {
class Machine;
}

namespace frontend {

class WindowInput {
 public:
  // input: where the keys and the mouse go, by SDL scancode.
  explicit WindowInput(HostInput& input) : input_(input) {}
  // True when the program has new input.
  bool handle(const SDL_Event& event, pc98::Machine& machine);
  // The window lost the focus: every key and button goes up and the mouse is freed.
  void letGo(pc98::Machine& machine);
  bool captured() const { return captured_; }

 private:
  bool keyDown(const SDL_KeyboardEvent& key, pc98::Machine& machine);
  bool button(const SDL_MouseButtonEvent& button, pc98::Machine& machine);
  void capture(bool on);

  HostInput& input_;
  bool captured_ = false;
  int swallowedButton_ = 0;  // the capturing click, whose release goes no further either
};

}  // namespace frontend
