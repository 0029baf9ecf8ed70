// The writers that bypass the driver: straight into the drawing page's planes, no view clipping.
#include <algorithm>
#include <cstring>

#include "graphics/Convert.h"
#include "graphics/Interface.h"
#include "graphics/Planes.h"
#include "pc98/Machine.h"

namespace graphics {

namespace {
// Bit p of colour byte i of `eight` → bit 7 − i of the result: the eight pixels of one plane byte.
inline uint8_t planeByte(uint64_t eight, int p) {
  return static_cast<uint8_t>((((eight >> p) & 0x0101010101010101ull) * 0x8040201008040201ull) >> 56);
}

inline uint64_t load8(const uint8_t* bytes) {
  uint64_t v;
  std::memcpy(&v, bytes, sizeof v);
  return v;  // little-endian: byte 0 in the low bits
}
}  // namespace

void Interface::GR_DOT(int32_t x, int32_t y, int32_t colour) {
  Planes planes(machine_.memory());
  planes.setPixel(low16(x), screenRow(y), low8(colour) & 15);
}

void Interface::GR_PIXEL_ROW(int32_t x, int32_t y, std::span<const uint8_t> colours, int32_t count) {
  const int row = screenRow(y);
  int first = low16(x);
  int n = std::min<int>(low16(count), static_cast<int>(colours.size()));
  if (row < 0 || row >= kScreenHeight || n <= 0) return;
  // Pixels left or right of the screen are skipped.
  const uint8_t* src = colours.data();
  if (first < 0) {
    if (-first >= n) return;
    src += -first;
    n += first;
    first = 0;
  }
  n = std::min(n, kScreenWidth - first);
  if (n <= 0) return;
  Planes planes(machine_.memory());
  const int last = first + n - 1;
  const int base = row * kRowBytes;
  for (int b = first >> 3; b <= last >> 3; ++b) {
    const int start = b * 8 - first;  // colour index of the byte's leftmost pixel
    uint64_t eight;
    uint8_t mask = 0xFF;
    if (start >= 0 && start + 8 <= n) {
      eight = load8(src + start);
    } else {
      std::array<uint8_t, 8> part{};
      for (int i = 0; i < 8; ++i) {
        if (start + i < 0 || start + i >= n) {
          mask &= static_cast<uint8_t>(~(0x80 >> i));
        } else {
          part[i] = src[start + i];
        }
      }
      eight = load8(part.data());
    }
    for (int p = 0; p < 4; ++p) {
      uint8_t& dest = planes.plane(p)[base + b];
      dest = static_cast<uint8_t>((dest & ~mask) | (planeByte(eight, p) & mask));
    }
  }
}

}  // namespace graphics
