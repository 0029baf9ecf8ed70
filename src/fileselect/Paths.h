#pragma once
// Byte positions in Shift-JIS paths. A trail byte may be 5Ch, so a "\" counts only where a
// character begins.
#include <cstdint>
#include <string_view>

#include "shared/Text.h"

namespace fileselect {

// The name a text stands for when handed to the system: its first 79 bytes at most, up to a NUL,
// without trailing blanks.
std::string_view systemName(shared::Text text);
// 1-based position of the last "\" among the first n bytes (0 if none).
std::size_t lastBackslash(shared::Text text, std::size_t n);
// 1-based position where the last component of the first n bytes begins: after the last "\",
// else after a drive's ":".
std::size_t lastComponentStart(shared::Text text, std::size_t n);
// 1-based position of the first "." at or after `from` among the first n bytes (0 if none).
std::size_t firstDot(shared::Text text, std::size_t from, std::size_t n);

}  // namespace fileselect
