#pragma once
// The library reads only the low 16 bits of its integer arguments, of flags only the low 8.
#include <cstdint>

namespace device {

constexpr uint8_t low8(int32_t value) {
  return static_cast<uint8_t>(value & 0xFF);
}

constexpr int16_t low16(int32_t value) {
  return static_cast<int16_t>(value & 0xFFFF);
}
constexpr uint16_t low16u(int32_t value) {
  return static_cast<uint16_t>(value & 0xFFFF);
}

// A text attribute of colour c and effects e: (c mod 8) × 32 + (e mod 8) × 2 + displayed.
constexpr uint16_t attributeOf(int32_t colour, int32_t effects) {
  return static_cast<uint16_t>((colour & 7) * 32 + (effects & 7) * 2 + 1);
}

}  // namespace device
