#pragma once
// Host keys as the PC-98 keyboard delivers them: (scan code, character code) pairs. Shared by the
// script player and the window so both type the same codes.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "pc98/Keyboard.h"

namespace frontend {

struct KeyCode {
  uint8_t scan = 0;
  uint8_t character = 0;
};

// Bytes that an input method hands over (two-byte characters) carry the XFER key's scan code.
constexpr uint8_t kInputMethodScan = pc98::scan::kXfer;

// RET ESC BS TAB UP DOWN LEFT RIGHT ROLLUP ROLLDOWN INS DEL HOME HELP STOP COPY F1–F10.
std::optional<KeyCode> namedKey(std::string_view name);
// The name of a named key's code, the other way round.
std::optional<std::string> nameOfKey(KeyCode code);
// SHIFT and CTRL, for hold/release.
std::optional<uint8_t> modifierScan(std::string_view name);
// STOP and COPY never enter the keyboard buffer; they show only in the key-state table.
inline bool isStateOnly(uint8_t scan) {
  return scan == pc98::scan::kStop || scan == pc98::scan::kCopy;
}
// The key of a one-byte character: printable ASCII and half-width katakana (A1h–DFh).
std::optional<uint8_t> scanOfCharacter(uint8_t character);

}  // namespace frontend
