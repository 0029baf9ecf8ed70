#include "graphics/Planes.h"

#include <algorithm>
#include <cstring>

#include "pc98/Memory.h"

namespace graphics {

Planes::Planes(pc98::Memory& memory) {
  for (int p = 0; p < 4; ++p) planes_[p] = memory.data(pc98::Memory::kPlaneBase[p]);
}

void Planes::setPixel(int x, int y, uint8_t colour) {
  if (!onScreen(x, y)) return;
  writeMasked(y * kRowBytes + (x >> 3), static_cast<uint8_t>(0x80 >> (x & 7)), solidBytes(colour));
}

uint8_t Planes::pixel(int x, int y) const {
  const int offset = y * kRowBytes + (x >> 3);
  const int shift = 7 - (x & 7);
  uint8_t colour = 0;
  for (int p = 0; p < 4; ++p) colour |= static_cast<uint8_t>(((planes_[p][offset] >> shift) & 1) << p);
  return colour;
}

void Planes::fillRow(int y, int x1, int x2, const PlaneBytes& bytes) {
  if (y < 0 || y >= kScreenHeight) return;
  x1 = std::max(x1, 0);
  x2 = std::min(x2, kScreenWidth - 1);
  if (x1 > x2) return;
  const int first = x1 >> 3, last = x2 >> 3;
  const uint8_t leftMask = static_cast<uint8_t>(0xFF >> (x1 & 7));
  const uint8_t rightMask = static_cast<uint8_t>(0xFF << (7 - (x2 & 7)));
  const int row = y * kRowBytes;
  if (first == last) {
    writeMasked(row + first, leftMask & rightMask, bytes);
    return;
  }
  writeMasked(row + first, leftMask, bytes);
  for (int p = 0; p < 4; ++p) std::memset(planes_[p] + row + first + 1, bytes[p], last - first - 1);
  writeMasked(row + last, rightMask, bytes);
}

void Planes::fillRect(int x1, int y1, int x2, int y2, uint8_t colour) {
  x1 = std::max(x1, 0);
  x2 = std::min(x2, kScreenWidth - 1);
  y1 = std::max(y1, 0);
  y2 = std::min(y2, kScreenHeight - 1);
  if (x1 > x2 || y1 > y2) return;
  const PlaneBytes bytes = solidBytes(colour);
  if (x1 == 0 && x2 == kScreenWidth - 1) {  // whole rows lie end to end
    for (int p = 0; p < 4; ++p) std::memset(planes_[p] + y1 * kRowBytes, bytes[p], (y2 - y1 + 1) * kRowBytes);
    return;
  }
  for (int y = y1; y <= y2; ++y) fillRow(y, x1, x2, bytes);
}

void Planes::matchRow(int y, uint8_t colour, std::array<uint8_t, kRowBytes>& bits) const {
  const PlaneBytes want = solidBytes(colour);
  const int row = y * kRowBytes;
  for (int i = 0; i < kRowBytes; ++i) {
    uint8_t same = 0xFF;
    for (int p = 0; p < 4; ++p) same &= static_cast<uint8_t>(~(planes_[p][row + i] ^ want[p]));
    bits[i] = same;
  }
}

}  // namespace graphics
