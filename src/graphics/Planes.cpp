#include "graphics/Planes.h"

#include <algorithm>
#include <cstring>

#include "pc98/Memory.h"

namespace graphics {

Planes::Planes(pc98::Memory& memory) {
  for (int p = 0; p < 4; ++p) planes_[p] = memory.data(pc98::AddressMap::kPlaneBase[p]);
}

namespace {
// Short runs are common (a row of a box), where a memset call costs more than the bytes.
void fillBytes(uint8_t* dest, int count, uint8_t value) {
  const uint64_t eight = value * 0x0101010101010101ull;
  if (count < 8) {
    for (; count > 0; --count) *dest++ = value;
    return;
  }
  uint8_t* const lastEight = dest + count - 8;  // the last store may overlap the one before
  for (; dest < lastEight; dest += 8) std::memcpy(dest, &eight, 8);
  std::memcpy(lastEight, &eight, 8);
}
}  // namespace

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
  for (int p = 0; p < 4; ++p) fillBytes(planes_[p] + row + first + 1, last - first - 1, bytes[p]);
  writeMasked(row + last, rightMask, bytes);
}

void Planes::styledRow(int y, int x1, int x2, uint16_t style, const PlaneBytes& bytes) {
  if (y < 0 || y >= kScreenHeight) return;
  const int from = std::max(x1, 0), to = std::min(x2, kScreenWidth - 1);
  if (from > to) return;
  const int first = from >> 3, last = to >> 3, count = last - first + 1;
  // Pixel k of the line takes style bit 15 − (k mod 16): rotating the word so that a byte's first
  // pixel sits at bit 15 puts its eight style bits in the high byte. Bytes two apart share a phase,
  // so the row's mask is two bytes repeated.
  std::array<uint8_t, kRowBytes> mask;
  for (int k = 0; k < 2; ++k) {
    const unsigned phase = static_cast<unsigned>((first + k) * 8 - x1) & 15u;
    const uint16_t turned = static_cast<uint16_t>((style << phase) | (style >> ((16 - phase) & 15u)));
    for (int b = k; b < count; b += 2) mask[static_cast<std::size_t>(b)] = static_cast<uint8_t>(turned >> 8);
  }
  mask[0] &= static_cast<uint8_t>(0xFF >> (from & 7));
  mask[static_cast<std::size_t>(count - 1)] &= static_cast<uint8_t>(0xFF << (7 - (to & 7)));
  const int row = y * kRowBytes + first;
  // Plane by plane, eight bytes a step, so that no load waits for a store to another plane.
  for (int p = 0; p < 4; ++p) {
    uint8_t* const dest = planes_[p] + row;
    const uint64_t fill = bytes[p] * 0x0101010101010101ull;
    int b = 0;
    for (; b + 8 <= count; b += 8) {
      uint64_t m, old;
      std::memcpy(&m, mask.data() + b, 8);
      std::memcpy(&old, dest + b, 8);
      old = (old & ~m) | (fill & m);
      std::memcpy(dest + b, &old, 8);
    }
    for (; b < count; ++b)
      dest[b] = static_cast<uint8_t>((dest[b] & ~mask[static_cast<std::size_t>(b)]) | (bytes[p] & mask[static_cast<std::size_t>(b)]));
  }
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
  // Plane by plane, so that no load waits for a store to another plane.
  const int first = x1 >> 3, last = x2 >> 3;
  uint8_t leftMask = static_cast<uint8_t>(0xFF >> (x1 & 7));
  uint8_t rightMask = static_cast<uint8_t>(0xFF << (7 - (x2 & 7)));
  if (first == last) leftMask = rightMask = leftMask & rightMask;
  for (int p = 0; p < 4; ++p) {
    const uint8_t b = bytes[p];
    uint8_t* const end = planes_[p] + y2 * kRowBytes;
    for (uint8_t* row = planes_[p] + y1 * kRowBytes; row <= end; row += kRowBytes) {
      row[first] = static_cast<uint8_t>((row[first] & ~leftMask) | (b & leftMask));
      fillBytes(row + first + 1, last - first - 1, b);
      row[last] = static_cast<uint8_t>((row[last] & ~rightMask) | (b & rightMask));
    }
  }
}

void Planes::fillColumn(int x, int y1, int y2, uint8_t colour) {
  if (x < 0 || x >= kScreenWidth) return;
  y1 = std::max(y1, 0);
  y2 = std::min(y2, kScreenHeight - 1);
  const uint8_t mask = static_cast<uint8_t>(0x80 >> (x & 7));
  for (int p = 0; p < 4; ++p) {
    const uint8_t b = (colour >> p) & 1 ? mask : 0;
    uint8_t* const end = planes_[p] + y2 * kRowBytes + (x >> 3);
    for (uint8_t* dest = planes_[p] + y1 * kRowBytes + (x >> 3); dest <= end; dest += kRowBytes)
      *dest = static_cast<uint8_t>((*dest & ~mask) | b);
  }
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
