#pragma once
// One event from the page's queue: the person's input, or a request of the page itself. The page
// names an event's kind as PageEvent.cpp does ("keyDown", "mouseMove" …): no number is kept twice.
#include <cstdint>
#include <string>
#include <string_view>

namespace web {

enum class PageEventKind : uint8_t {
  None,         // a kind the page has but the program does not know
  KeyDown,      // a: host key id, b: repeat, c: CTRL alone; text: the key's place (KeyboardEvent.code)
  KeyUp,        // a: host key id
  Text,         // text: UTF-8 characters typed or given by an input method
  MouseMove,    // a: dx, b: dy in mickeys
  MouseButton,  // a: 1 left / 0 right, b: 1 down / 0 up
  LetGo,        // the page lost the focus or the mouse: every key and button goes up
  Stop,         // switch the machine off
  Screen,       // the page asks for the screen (mv_shot with no name)
  Dump,         // the page asks for a state dump (mv_dump with no name)
};

struct PageEvent {
  PageEventKind kind = PageEventKind::None;
  int32_t a = 0, b = 0, c = 0;
  std::string text;
};

// The kind the page calls `name` ("keyDown", "mouseMove" …), None for a name it should not use.
PageEventKind pageEventKind(std::string_view name);

// Takes the next event from the page; false when there is none.
bool nextPageEvent(PageEvent& event);

}  // namespace web
