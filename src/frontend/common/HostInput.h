#pragma once
// The person's keyboard and mouse on a host, turned into what the PC-98 keyboard and mouse driver
// see; a front end only says which host key went down or up and what was typed.
//
// A key held on the host is held in the key-state table; its key-up lets it go. SHIFT, CTRL,
// STOP and COPY are only ever read from that table, so a key-up that comes before the program
// has looked leaves the key down until it has. An input method's text arrives as Shift-JIS, a
// two-byte character's bytes together; what does not fit the keyboard buffer goes in as the
// program makes room.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "frontend/common/KeyMap.h"

namespace pc98 {
class Machine;
}

namespace frontend {

class Recorder;

class HostInput {
 public:
  // From now on what goes into the machine is told to `recorder` as well (--record).
  void record(Recorder* recorder) { recorder_ = recorder; }
  // hostKey: the front end's name for the physical key, so that its key-up finds it. A repeat
  // types the key again, as the PC-98 keyboard repeats a held key.
  void keyDown(int hostKey, KeyCode code, bool repeat, pc98::Machine& machine);
  // True when a key went up.
  bool keyUp(int hostKey, pc98::Machine& machine);
  // True when some of it went in at once.
  bool text(std::string_view utf8, pc98::Machine& machine);
  void mouseButton(bool left, bool down, pc98::Machine& machine);
  void mouseMove(int dxMickeys, int dyMickeys, pc98::Machine& machine);
  // Text waiting for room in the keyboard buffer; true when some went in.
  bool feed(pc98::Machine& machine);
  // Input that the program has not looked at yet.
  bool unseen(pc98::Machine& machine) const;
  // Every key and button goes up (the focus went elsewhere).
  void letGo(pc98::Machine& machine);

 private:
  std::map<int, uint8_t> held_;  // host key → PC-98 scan code, for keys down now
  std::string pendingText_;      // Shift-JIS bytes still to type
  bool leftDown_ = false, rightDown_ = false;
  Recorder* recorder_ = nullptr;
};

// The control character CTRL gives with a key (A–Z and @ [ \ ] ^ _), as the PC-98 sends it:
// the key's scan code with the character less 40h.
std::optional<KeyCode> controlKeyOf(uint8_t character);

}  // namespace frontend
