// Ellipses, arcs and sectors. Arcs run counter-clockwise as seen on the screen, from the direction
// of the start point to that of the end point; equal directions give the whole figure.
#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "graphics/Driver.h"
#include "graphics/Raster.h"
#include "pc98/Machine.h"

namespace graphics {

namespace {
constexpr uint8_t kFromStart = 0x01, kToEnd = 0x04, kFilled = 0x20, kTiled = 0x40;
constexpr double kTurn = 2 * std::numbers::pi;

// Direction of the offset (dx, dy) from the centre, screen y downward, in [0, 2π).
double directionOf(int dx, int dy) {
  if (dx == 0 && dy == 0) return 0;
  const double a = std::atan2(-static_cast<double>(dy), dx);
  return a < 0 ? a + kTurn : a;
}

struct ArcRange {
  bool whole = true;
  double start = 0, span = 0;
  bool contains(int dx, int dy) const {
    if (whole) return true;
    const double d = std::fmod(directionOf(dx, dy) - start + kTurn, kTurn);
    return d <= span;
  }
};

// The first-quadrant points of the outline, (0, ry) to (rx, 0), by the midpoint rule; a circle
// by its eight-way rule.
template <typename Visit>
void quadrantPoints(int rx, int ry, Visit&& visit) {
  if (rx == ry) {
    int x = 0, y = rx, d = -rx;
    while (x <= y) {
      visit(x, y);
      visit(y, x);
      d += 2 * x + 1;
      ++x;
      if (d >= 0) {
        d += 2 - 2 * y;
        --y;
      }
    }
    return;
  }
  const int64_t a2 = static_cast<int64_t>(rx) * rx, b2 = static_cast<int64_t>(ry) * ry;
  int64_t x = 0, y = ry, px = 0, py = 2 * a2 * y;
  int64_t p = 4 * b2 - 4 * a2 * ry + a2;  // four times the decision value
  while (px < py) {
    visit(static_cast<int>(x), static_cast<int>(y));
    ++x;
    px += 2 * b2;
    if (p < 0) {
      p += 4 * (b2 + px);
    } else {
      --y;
      py -= 2 * a2;
      p += 4 * (b2 + px - py);
    }
  }
  p = b2 * (2 * x + 1) * (2 * x + 1) + 4 * a2 * (y - 1) * (y - 1) - 4 * a2 * b2;
  while (y >= 0) {
    visit(static_cast<int>(x), static_cast<int>(y));
    if (y == 0) {  // a flat ellipse leaves region 1 short of its end
      while (x < rx) visit(static_cast<int>(++x), 0);
      break;
    }
    --y;
    py -= 2 * a2;
    if (p > 0) {
      p += 4 * (a2 - py);
    } else {
      ++x;
      px += 2 * b2;
      p += 4 * (px - py + a2);
    }
  }
}

// The outline's point in direction `angle`.
Point pointAt(int cx, int cy, int rx, int ry, double angle) {
  const double c = std::cos(angle), s = std::sin(angle);
  const double r = rx * static_cast<double>(ry) / std::sqrt(ry * c * ry * c + rx * s * rx * s);
  return {cx + static_cast<int>(std::lround(r * c)), cy - static_cast<int>(std::lround(r * s))};
}
}  // namespace

uint8_t Driver::ellipse() {
  const RequestBlock& r = state_.request;
  const int cx = r.gets16(0), cy = r.gets16(2);
  int rx = r.gets16(4), ry = r.gets16(6);
  const uint8_t colour = selectColour(r.get8(8)), flags = r.get8(9);
  state_.drawingColour = colour;
  state_.writeMode = 0;
  if (rx < 0 || ry < 0) return kRefused;
  Tile tile;
  const bool filled = flags & kFilled;
  if (filled && (flags & kTiled)) {
    if (!readTile(machine_.memory(), r.get8(18), r.getFar(19), tile)) return kRefused;
  } else {
    const uint8_t fillByte = r.get8(18);
    const PlaneBytes solid = solidBytes(fillByte == 0xFF ? colour : fillByte);
    std::copy(solid.begin(), solid.end(), tile.bytes.begin());
    tile.rows = 1;
  }
  const ViewRect& v = state_.viewRect;
  const auto inView = [&](int x, int y) { return x >= v.x1 && x <= v.x2 && y >= v.y1 && y <= v.y2; };
  if (rx == 0 && ry == 0) {
    if (inView(cx, cy)) planes_.setPixel(cx, cy, colour);
    return kDone;
  }
  rx = std::max(rx, 1);
  ry = std::max(ry, 1);
  ArcRange arc;
  const double start = flags & kFromStart ? directionOf(r.gets16(10) - cx, r.gets16(12) - cy) : 0;
  const double end = flags & kToEnd ? directionOf(r.gets16(14) - cx, r.gets16(16) - cy) : 0;
  if (start != end) arc = {false, start, std::fmod(end - start + kTurn, kTurn)};

  if (filled) {
    std::vector<int> halfWidth(ry + 1, 0);
    quadrantPoints(rx, ry, [&](int x, int y) { halfWidth[y] = std::max(halfWidth[y], x); });
    for (int dy = -ry; dy <= ry; ++dy) {
      const int y = cy + dy;
      if (y < v.y1 || y > v.y2) continue;
      const int hw = halfWidth[std::abs(dy)];
      const int x1 = std::max(cx - hw, static_cast<int>(v.x1)),
                x2 = std::min(cx + hw, static_cast<int>(v.x2));
      const PlaneBytes bytes = tileRowBytes(tile, tileRowOf(tile, y, v.y1), v.x1);
      for (int x = x1; x <= x2; ++x) {
        if (!arc.contains(x - cx, dy)) continue;
        int last = x;
        while (last < x2 && arc.contains(last + 1 - cx, dy)) ++last;
        planes_.fillRow(y, x, last, bytes);
        x = last;
      }
    }
  }
  {
    PixelBatch batch(planes_, colour);
    quadrantPoints(rx, ry, [&](int x, int y) {
      for (const Point& q : {Point{x, y}, Point{-x, y}, Point{x, -y}, Point{-x, -y}})
        if (inView(cx + q.x, cy + q.y) && arc.contains(q.x, q.y)) batch.plot(cx + q.x, cy + q.y);
    });
  }
  if (filled && !arc.whole) {
    uint16_t solid = 0xFFFF;
    drawLine({cx, cy}, pointAt(cx, cy, rx, ry, arc.start), solid);
    drawLine({cx, cy}, pointAt(cx, cy, rx, ry, arc.start + arc.span), solid);
  }
  return kDone;
}

}  // namespace graphics
