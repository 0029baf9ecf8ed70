#pragma once
// Host keys on the PC-98 keyboard, at the places PC-98 emulators put them.
#include <cstdint>
#include <optional>

#include "frontend/common/KeyMap.h"

namespace frontend {

// The PC-98 key of a host key that types no text (SDL key symbol): the named keys, f·1–f·10,
// STOP, COPY, SHIFT and CTRL. Characters come through text input instead.
std::optional<KeyCode> pc98KeyOfSymbol(int32_t symbol);

// The control character CTRL gives with a key (A–Z and @ [ \ ] ^ _), as the PC-98 sends it:
// the key's scan code with the character less 40h.
std::optional<KeyCode> controlKeyOfSymbol(int32_t symbol);

}  // namespace frontend
