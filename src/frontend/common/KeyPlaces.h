#pragma once
// The host keys bound to PC-98 keys, by the key's place on the keyboard rather than by what it is
// labelled with, so that a key does the same in the window and the page whatever the layout. The
// places are named as the page's KeyboardEvent.code names them ("KeyA", "Enter", "ShiftLeft");
// the window names SDL's scancodes the same way. Keys not bound here type their characters as
// text.
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "frontend/common/KeyMap.h"

namespace frontend {

struct KeyPlace {
  std::string_view place;
  std::string_view label;  // the key as people know it ("Page Down")
  std::string_view key;    // a KeyMap name, or SHIFT or CTRL
};

// CTRL with the key at `place` types the control character of `character`, the sign the key
// bears there on a US layout.
struct ControlPlace {
  std::string_view place;
  std::string_view label;
  char character;
};

std::span<const KeyPlace> keyPlaces();
std::span<const ControlPlace> controlPlaces();

// The PC-98 key that the key at `place` gives. ctrlAlone: CTRL is held without Alt or the logo
// key, which makes a control character of the keys of controlPlaces().
std::optional<KeyCode> keyAtPlace(std::string_view place, bool ctrlAlone);

// Both tables for the page, which must know which keys to keep from the browser:
// {"keys": {place: key, …}, "control": [place, …]}.
std::string keyPlacesJson();

}  // namespace frontend
