#pragma once
// One event from the page's queue: the person's input, or a request of the page itself.
#include <cstdint>
#include <string>

namespace web {

enum class PageEventKind : int32_t {
  None = 0,
  KeyDown = 1,      // key: host key id, repeat; text: the PC-98 key's script name (SHIFT, CTRL, ESC …)
  ControlKey = 2,   // key: host key id, repeat, character (A–Z @ [ \ ] ^ _) typed with CTRL
  KeyUp = 3,        // key: host key id
  Text = 4,         // text: UTF-8 characters typed or given by an input method
  MouseMove = 5,    // a: dx, b: dy in mickeys
  MouseButton = 6,  // a: 1 left / 0 right, b: 1 down / 0 up
  LetGo = 7,        // the page lost the focus or the mouse: every key and button goes up
  Stop = 8,         // switch the machine off
  Screen = 9,       // the page asks for the screen (mv_shot with no name)
  Dump = 10,        // the page asks for a state dump (mv_dump with no name)
};

struct PageEvent {
  PageEventKind kind = PageEventKind::None;
  int32_t a = 0, b = 0, c = 0;
  std::string text;
};

// Takes the next event from the page; false when there is none.
bool nextPageEvent(PageEvent& event);

}  // namespace web
