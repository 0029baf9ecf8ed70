#include "plot/StrokeFont.h"

namespace plot {

namespace {
constexpr uint8_t kLastCode = 0x7E;
}

std::span<const int16_t> StrokeFont::character(uint8_t code) {
  if (code <= kFirstCode || code > kLastCode) code = kFirstCode;
  const std::size_t first = static_cast<std::size_t>(kIndex[code - kFirstCode] - 1);
  std::size_t last = first;
  while (kWords[last] != kEnd) ++last;
  return std::span<const int16_t>(kWords).subspan(first, last - first + 1);
}

}  // namespace plot
