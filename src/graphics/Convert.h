#pragma once
// The interface's argument rules: low 16 bits of integers, low 8 bits of colours, modes and
// flags, y counted from the bottom row, results zero-extended from 16 bits.
#include <cstdint>
#include <utility>

#include "graphics/Interface.h"

namespace graphics {

constexpr int16_t low16(int32_t v) {
  return static_cast<int16_t>(v);
}
constexpr uint8_t low8(int32_t v) {
  return static_cast<uint8_t>(v);
}
constexpr int16_t screenRow(int32_t y) {
  return static_cast<int16_t>(399 - low16(y));
}
constexpr ScreenPoint screenPoint(int32_t x, int32_t y) {
  return {low16(x), screenRow(y)};
}
constexpr int32_t result16(int v) {
  return static_cast<uint16_t>(v);
}

// Smaller first, compared as unsigned 16-bit numbers.
inline void sortPair(int16_t& a, int16_t& b) {
  if (static_cast<uint16_t>(a) > static_cast<uint16_t>(b)) std::swap(a, b);
}

}  // namespace graphics
