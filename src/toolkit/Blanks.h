#pragma once
// Runs of blanks for clearing rows of the text screen.
#include <array>
#include <cstdint>

#include "shared/Text.h"

namespace toolkit {

inline constexpr std::size_t kMaxBlanks = 80;

// n blanks, at most a full row.
inline shared::Text blanks(std::size_t n) {
  static constexpr auto kRow = [] {
    std::array<uint8_t, kMaxBlanks> row{};
    row.fill(' ');
    return row;
  }();
  return shared::Text(kRow).first(n < kMaxBlanks ? n : kMaxBlanks);
}

}  // namespace toolkit
