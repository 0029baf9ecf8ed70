#pragma once
// A text cell's 16-bit code, as the display, the page and the console read and write it. A
// one-byte character is the low byte with the high byte 0. A two-byte character fills two cells:
// the low byte holds its JIS row less 20h, the high byte its JIS cell, and bit 15 is set in the
// right half.
#include <cstdint>
#include <string>

namespace pc98 {

class Machine;

struct TextCell {
  enum class Kind : uint8_t { OneByte, LeftHalf, RightHalf };
  Kind kind;
  uint16_t code;  // the character (one byte), or the JIS code of the two-byte character
};

constexpr TextCell decodeTextCell(uint16_t code) {
  if ((code & 0xFF00) == 0) return {TextCell::Kind::OneByte, code};
  const auto jis = static_cast<uint16_t>((((code & 0x7F) + 0x20) << 8) | ((code >> 8) & 0x7F));
  return {code & 0x8000 ? TextCell::Kind::RightHalf : TextCell::Kind::LeftHalf, jis};
}

// The left half's code of a two-byte character (a JIS row of 21h or above); the right half's has
// bit 15 set besides.
constexpr uint16_t leftHalfOfJis(uint16_t jis) {
  return static_cast<uint16_t>(((jis & 0xFF) << 8) | ((jis >> 8) - 0x20));
}

// The text screen as UTF-8, one line per row of the lines shown; a cell not shown reads as a space.
// reversedOnly: only the cells shown in reverse video (a menu's bar, a highlighted field); the
// others read as spaces too.
std::string textRowsUtf8(const Machine& machine, bool reversedOnly = false);

}  // namespace pc98
