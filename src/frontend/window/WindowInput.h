#pragma once
// The person's keyboard and mouse, turned into what the PC-98 keyboard and mouse driver see.
//
// A key held on the host is held in the key-state table; its key-up lets it go. SHIFT, CTRL,
// STOP and COPY are only ever read from that table, so a key-up that comes before the program
// has looked leaves the key down until it has. Characters come through SDL text input, so an
// input method's text arrives as Shift-JIS, a two-byte character's bytes together; what does not
// fit the keyboard buffer goes in as the program makes room.
//
// The mouse reaches the driver while it is captured: a click into the window captures it (that
// click goes no further), Ctrl+F10 or leaving the window frees it.
#include <cstdint>
#include <map>
#include <string>

union SDL_Event;
struct SDL_KeyboardEvent;
struct SDL_MouseButtonEvent;

namespace pc98 {
class Machine;
}

namespace frontend {

class WindowInput {
 public:
  // True when the program has new input.
  bool handle(const SDL_Event& event, pc98::Machine& machine);
  // Text waiting for room in the keyboard buffer; true when some went in.
  bool feed(pc98::Machine& machine);
  // Input that the program has not looked at yet.
  bool unseen(pc98::Machine& machine) const;
  // The window lost the focus: every key and button goes up and the mouse is freed.
  void letGo(pc98::Machine& machine);
  bool captured() const { return captured_; }

 private:
  bool keyDown(const SDL_KeyboardEvent& key, pc98::Machine& machine);
  bool keyUp(const SDL_KeyboardEvent& key, pc98::Machine& machine);
  bool button(const SDL_MouseButtonEvent& button, pc98::Machine& machine);
  void press(int hostScancode, uint8_t scan, pc98::Machine& machine);
  void capture(bool on);

  std::map<int, uint8_t> held_;  // host scancode → PC-98 scan code, for keys down now
  std::string pendingText_;      // Shift-JIS bytes still to type
  bool captured_ = false;
  int swallowedButton_ = 0;  // the capturing click, whose release goes no further either
};

}  // namespace frontend
