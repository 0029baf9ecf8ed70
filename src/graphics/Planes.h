#pragma once
// Pixel access to the four planes of the drawing page (always mapped at the plane windows).
// Every writer here clamps to the 640 × 400 screen.
#include <array>
#include <cstdint>

#include "pc98/Screen.h"

namespace pc98 {
class Memory;
}

namespace graphics {

using pc98::kScreenHeight;
using pc98::kScreenWidth;
inline constexpr int kRowBytes = pc98::kPlaneRowBytes;

// One byte per plane, as written to the four planes at one byte address.
using PlaneBytes = std::array<uint8_t, 4>;

constexpr PlaneBytes solidBytes(uint8_t colour) {
  PlaneBytes bytes{};
  for (int p = 0; p < 4; ++p) bytes[p] = (colour >> p) & 1 ? 0xFF : 0x00;
  return bytes;
}

constexpr bool onScreen(int x, int y) {
  return x >= 0 && x < kScreenWidth && y >= 0 && y < kScreenHeight;
}

class Planes {
 public:
  explicit Planes(pc98::Memory& memory);

  uint8_t* plane(int p) { return planes_[p]; }
  const uint8_t* plane(int p) const { return planes_[p]; }

  // Replaces the masked bits of byte `offset` in every plane with `bytes`.
  // The four loads come before the four stores: the planes lie a multiple of 4 KiB apart, and a
  // load after a store to another plane's same offset would wait for it.
  void writeMasked(int offset, uint8_t mask, const PlaneBytes& bytes) {
    uint8_t *const p0 = planes_[0] + offset, *const p1 = planes_[1] + offset;
    uint8_t *const p2 = planes_[2] + offset, *const p3 = planes_[3] + offset;
    const unsigned keep = static_cast<uint8_t>(~mask);
    const unsigned o0 = *p0 & keep, o1 = *p1 & keep, o2 = *p2 & keep, o3 = *p3 & keep;
    *p0 = static_cast<uint8_t>(o0 | (bytes[0] & mask));
    *p1 = static_cast<uint8_t>(o1 | (bytes[1] & mask));
    *p2 = static_cast<uint8_t>(o2 | (bytes[2] & mask));
    *p3 = static_cast<uint8_t>(o3 | (bytes[3] & mask));
  }
  void setPixel(int x, int y, uint8_t colour);
  uint8_t pixel(int x, int y) const;
  // Fills x1…x2 of row y with the repeating per-plane bytes (solid colour or a tile row).
  void fillRow(int y, int x1, int x2, const PlaneBytes& bytes);
  // Draws x1…x2 of row y where the style word has a 1: pixel x takes bit 15 − ((x − x1) mod 16).
  void styledRow(int y, int x1, int x2, uint16_t style, const PlaneBytes& bytes);
  // Fills the inclusive rectangle in one colour.
  void fillRect(int x1, int y1, int x2, int y2, uint8_t colour);
  // Fills rows y1…y2 of column x in one colour.
  void fillColumn(int x, int y1, int y2, uint8_t colour);
  // Bit x mod 8 of each byte set where row y's pixel has `colour`; 80 bytes.
  void matchRow(int y, uint8_t colour, std::array<uint8_t, kRowBytes>& bits) const;

 private:
  std::array<uint8_t*, 4> planes_;
};

// Collects the pixels of one byte before writing them, so a run along a row costs one write.
class PixelBatch {
 public:
  PixelBatch(Planes& planes, uint8_t colour) : planes_(planes), bytes_(solidBytes(colour)) {}
  ~PixelBatch() { flush(); }
  PixelBatch(const PixelBatch&) = delete;
  PixelBatch& operator=(const PixelBatch&) = delete;

  void plot(int x, int y) {
    if (!onScreen(x, y)) return;
    const int offset = y * kRowBytes + (x >> 3);
    if (offset != offset_) {
      flush();
      offset_ = offset;
    }
    mask_ |= static_cast<uint8_t>(0x80 >> (x & 7));
  }
  void flush() {
    if (mask_ != 0) planes_.writeMasked(offset_, mask_, bytes_);
    mask_ = 0;
  }

 private:
  Planes& planes_;
  PlaneBytes bytes_;
  int offset_ = -1;
  uint8_t mask_ = 0;
};

}  // namespace graphics
