#include "graphics/Raster.h"

#include <utility>

#include "pc98/Memory.h"

namespace graphics {

int interpolate(int c, int a1, int b1, int a2, int b2) {
  const int64_t numerator = static_cast<int64_t>(c - a1) * (b2 - b1);
  const int64_t divisor = a2 - a1;
  const int64_t quotient = numerator / divisor;
  const int64_t remainder = numerator % divisor;
  return b1 + static_cast<int>(quotient + (2 * remainder) / divisor);
}

namespace {

// One axis of the clip: `a` is the clipped coordinate, `b` the other one.
struct AxisPoint {
  int a, b;
};

bool clipAxis(AxisPoint& p, AxisPoint& q, int low, int high) {
  const bool swapped = p.a > q.a;
  if (swapped) std::swap(p, q);
  bool visible = true;
  if (p.a < low) {
    if (q.a < low)
      visible = false;
    else
      p = {low, interpolate(low, p.a, p.b, q.a, q.b)};
  } else if (p.a > high) {
    visible = false;
  }
  if (visible && q.a > high) q = {high, interpolate(high, p.a, p.b, q.a, q.b)};
  if (swapped) std::swap(p, q);
  return visible;
}

}  // namespace

bool clipLine(const ViewRect& view, Point& start, Point& end) {
  if (view.x1 > view.x2 || view.y1 > view.y2) return false;
  AxisPoint s{start.x, start.y}, e{end.x, end.y};
  if (!clipAxis(s, e, view.x1, view.x2)) return false;
  AxisPoint sy{s.b, s.a}, ey{e.b, e.a};
  if (!clipAxis(sy, ey, view.y1, view.y2)) return false;
  start = {sy.b, sy.a};
  end = {ey.b, ey.a};
  return true;
}

bool readTile(const pc98::Memory& memory, uint8_t length, FarAddress address, Tile& tile) {
  tile.rows = length / 4;
  if (tile.rows == 0) return false;
  const uint32_t base = address.linear();
  for (int i = 0; i < tile.rows * 4; ++i) tile.bytes[i] = memory.read8(base + i);
  return true;
}

PlaneBytes tileRowBytes(const Tile& tile, int t, int viewX1) {
  // Column c of the tile lies at screen x with (x − viewX1) mod 8 = c: a right rotation.
  const int shift = ((viewX1 % 8) + 8) % 8;
  PlaneBytes bytes{};
  for (int p = 0; p < 4; ++p) {
    const unsigned b = tile.bytes[4 * t + p];
    bytes[p] = static_cast<uint8_t>(shift == 0 ? b : (b >> shift) | (b << (8 - shift)));
  }
  return bytes;
}

}  // namespace graphics
