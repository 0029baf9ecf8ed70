#include "frontend/window/WindowKeys.h"

#include <SDL.h>

#include <array>
#include <string_view>

#include "frontend/common/HostInput.h"
#include "pc98/Keyboard.h"

namespace frontend {

namespace {

struct SymbolKey {
  SDL_Keycode symbol;
  std::string_view key;  // a KeyMap name
};

// Home, End, PageUp and PageDown as printed on later PC-98 keyboards (HOME/CLR, HELP, ROLL DOWN,
// ROLL UP); Pause is STOP, and laptops without PrintScreen have COPY on F12.
constexpr std::array<SymbolKey, 28> kSymbolKeys{{
    {SDLK_ESCAPE, "ESC"},
    {SDLK_RETURN, "RET"},
    {SDLK_KP_ENTER, "RET"},
    {SDLK_BACKSPACE, "BS"},
    {SDLK_TAB, "TAB"},
    {SDLK_UP, "UP"},
    {SDLK_DOWN, "DOWN"},
    {SDLK_LEFT, "LEFT"},
    {SDLK_RIGHT, "RIGHT"},
    {SDLK_INSERT, "INS"},
    {SDLK_DELETE, "DEL"},
    {SDLK_HOME, "HOME"},
    {SDLK_END, "HELP"},
    {SDLK_PAGEDOWN, "ROLLUP"},
    {SDLK_PAGEUP, "ROLLDOWN"},
    {SDLK_PAUSE, "STOP"},
    {SDLK_PRINTSCREEN, "COPY"},
    {SDLK_F12, "COPY"},
    {SDLK_F1, "F1"},
    {SDLK_F2, "F2"},
    {SDLK_F3, "F3"},
    {SDLK_F4, "F4"},
    {SDLK_F5, "F5"},
    {SDLK_F6, "F6"},
    {SDLK_F7, "F7"},
    {SDLK_F8, "F8"},
    {SDLK_F9, "F9"},
    {SDLK_F10, "F10"},
}};

}  // namespace

std::optional<KeyCode> pc98KeyOfSymbol(int32_t symbol) {
  switch (symbol) {
    case SDLK_LSHIFT:
    case SDLK_RSHIFT:
      return KeyCode{pc98::scan::kShift, 0};
    case SDLK_LCTRL:
    case SDLK_RCTRL:
      return KeyCode{pc98::scan::kCtrl, 0};
    default:
      break;
  }
  for (const auto& entry : kSymbolKeys)
    if (entry.symbol == symbol) return namedKey(entry.key);
  return std::nullopt;
}

std::optional<KeyCode> controlKeyOfSymbol(int32_t symbol) {
  uint8_t character = 0;
  if (symbol >= SDLK_a && symbol <= SDLK_z)
    character = static_cast<uint8_t>('A' + (symbol - SDLK_a));
  else if (symbol == SDLK_AT || symbol == SDLK_LEFTBRACKET || symbol == SDLK_BACKSLASH ||
           symbol == SDLK_RIGHTBRACKET || symbol == SDLK_CARET || symbol == SDLK_UNDERSCORE)
    character = static_cast<uint8_t>(symbol);
  else
    return std::nullopt;
  return controlKeyOf(character);
}

}  // namespace frontend
