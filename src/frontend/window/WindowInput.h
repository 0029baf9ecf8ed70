#pragma once
// The person's keyboard and mouse in the window, for HostInput to turn into what the PC-98
// keyboard and mouse driver see. Characters come through SDL text input, so an input method's
// text arrives whole.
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
  // From now on what goes into the machine is told to `recorder` as well.
  void record(Recorder* recorder) { input_.record(recorder); }
  // True when the program has new input.
  bool handle(const SDL_Event& event, pc98::Machine& machine);
  // Text waiting for room in the keyboard buffer; true when some went in.
  bool feed(pc98::Machine& machine) { return input_.feed(machine); }
  // Input that the program has not looked at yet.
  bool unseen(pc98::Machine& machine) const { return input_.unseen(machine); }
  // The window lost the focus: every key and button goes up and the mouse is freed.
  void letGo(pc98::Machine& machine);
  bool captured() const { return captured_; }

 private:
  bool keyDown(const SDL_KeyboardEvent& key, pc98::Machine& machine);
  bool button(const SDL_MouseButtonEvent& button, pc98::Machine& machine);
  void capture(bool on);

  HostInput input_;  // keys by SDL scancode
  bool captured_ = false;
  int swallowedButton_ = 0;  // the capturing click, whose release goes no further either
};

}  // namespace frontend
