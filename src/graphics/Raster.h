#pragma once
// The pixel rules shared by the drawing requests: clipping, the vector walk with its style word,
// tiles and their anchoring.
#include <array>
#include <cstdint>

#include "graphics/Driver.h"
#include "graphics/Planes.h"

namespace pc98 {
class Memory;
}

namespace graphics {

// Screen coordinates; values stay within the signed 16-bit range, arithmetic is wider.
struct Point {
  int x = 0, y = 0;
  bool operator==(const Point&) const = default;
};

constexpr uint16_t rotateLeft(uint16_t word, int n) {
  n &= 15;
  return n == 0 ? word : static_cast<uint16_t>((word << n) | (word >> (16 - n)));
}

// b1 + (c − a1)·(b2 − b1) / (a2 − a1), the quotient rounded half away from zero.
int interpolate(int c, int a1, int b1, int a2, int b2);

// Clips the segment to the view, first in x, then in y; false when nothing is left.
bool clipLine(const ViewRect& view, Point& start, Point& end);

// The vector walk from s to e: pixel k is plotted when style bit 15 − (k mod 16) is 1.
template <typename Plot>
void walkLine(Point s, Point e, uint16_t style, Plot&& plot) {
  const int dx = e.x - s.x, dy = e.y - s.y;
  const int adx = dx < 0 ? -dx : dx, ady = dy < 0 ? -dy : dy;
  const int stepX = dx < 0 ? -1 : 1, stepY = dy < 0 ? -1 : 1;
  // Walks along the major axis; the minor step is taken without a branch, since on a slanted
  // line it comes at no predictable rhythm.
  const auto walk = [&](int major, int minor, int& a, int stepA, int& b, int stepB) {
    int decision = 2 * minor - major;
    for (int k = 0;; ++k) {
      if (style & (0x8000 >> (k & 15))) plot(s.x, s.y);
      if (k == major) break;
      const int minorStep = decision >= 0;
      a += stepA;
      b += minorStep * stepB;
      decision += 2 * minor - minorStep * 2 * major;
    }
  };
  if (adx >= ady)
    walk(adx, ady, s.x, stepX, s.y, stepY);
  else
    walk(ady, adx, s.y, stepY, s.x, stepX);
}

// A tile: 4 bytes per row (planes 0–3), 8 pixels wide.
struct Tile {
  std::array<uint8_t, 256> bytes{};
  int rows = 0;
};

// Reads `length` bytes of tile from machine memory; false (a refusal) below one row.
bool readTile(const pc98::Memory& memory, uint8_t length, FarAddress address, Tile& tile);

// The plane bytes of tile row t for the screen bytes of a view whose left edge is `viewX1`.
PlaneBytes tileRowBytes(const Tile& tile, int t, int viewX1);

// Tile row of screen row y for a view whose top is `viewY1`.
constexpr int tileRowOf(const Tile& tile, int y, int viewY1) {
  const int r = (y - viewY1) % tile.rows;
  return r < 0 ? r + tile.rows : r;
}

}  // namespace graphics
