// Points, lines, boxes and the unclipped figures.
#include <algorithm>
#include <cstdlib>

#include "graphics/Driver.h"
#include "graphics/Raster.h"
#include "pc98/Machine.h"

namespace graphics {

namespace {
enum Shape : uint8_t { kLine = 0, kBox = 1, kFilledBox = 2 };
enum StyleKind : uint8_t { kNoStyle = 0, kStyleWord = 1, kTile = 2 };
enum WriteMode : uint8_t { kReplace = 0, kComplement = 1, kClear = 2, kSet = 3 };

bool inside(const ViewRect& v, int x, int y) {
  return x >= v.x1 && x <= v.x2 && y >= v.y1 && y <= v.y2;
}

// Writes one figure pixel into the planes of the colour's 1-bits; a style bit of 0 matters to the
// replace mode only, which clears it.
class FigurePlot {
 public:
  FigurePlot(Planes& planes, uint8_t colour, uint8_t mode) : planes_(planes), colour_(colour), mode_(mode) {}
  void operator()(int x, int y, bool drawn) {
    if (!onScreen(x, y)) return;
    const int offset = y * kRowBytes + (x >> 3);
    const uint8_t bit = static_cast<uint8_t>(0x80 >> (x & 7));
    for (int p = 0; p < 4; ++p) {
      if (!((colour_ >> p) & 1)) continue;
      uint8_t& b = planes_.plane(p)[offset];
      if (mode_ == kReplace) b = drawn ? (b | bit) : (b & ~bit);
      if (drawn && mode_ == kComplement) b ^= bit;
      if (drawn && mode_ == kClear) b &= ~bit;
      if (drawn && mode_ == kSet) b |= bit;
    }
  }

 private:
  Planes& planes_;
  uint8_t colour_, mode_;
};

// Walks a figure line with a running style bit; `skipFirst`/`skipLast` leave out a corner that
// another edge visits, so that complementing twice does not undo it.
template <typename Plot>
void figureLine(Point a, Point b, uint16_t& style, Plot& plot, bool skipFirst = false,
                bool skipLast = false) {
  const int last = std::max(std::abs(b.x - a.x), std::abs(b.y - a.y));
  int k = 0, bit = 0;
  walkLine(a, b, 0xFFFF, [&](int x, int y) {
    const bool skipped = (k == 0 && skipFirst) || (k == last && skipLast);
    ++k;
    if (skipped) return;
    plot(x, y, (style & (0x8000 >> (bit++ & 15))) != 0);
  });
  style = rotateLeft(style, bit);
}
}  // namespace

void Driver::drawLine(Point start, Point end, uint16_t& style) {
  const Point unclipped = start;
  if (!clipLine(state_.viewRect, start, end)) return;
  const int n = std::max(std::abs(start.x - unclipped.x), std::abs(start.y - unclipped.y));
  style = rotateLeft(style, n % 16);
  if (style == 0xFFFF && start.y == end.y) {
    planes_.fillRow(start.y, std::min(start.x, end.x), std::max(start.x, end.x),
                    solidBytes(state_.drawingColour));
    return;
  }
  if (style == 0xFFFF && start.x == end.x) {
    planes_.fillColumn(start.x, std::min(start.y, end.y), std::max(start.y, end.y), state_.drawingColour);
    return;
  }
  if (start.y == end.y && start.x <= end.x) {  // the picture's dotted marker, once per drawn row
    planes_.styledRow(start.y, start.x, end.x, style, solidBytes(state_.drawingColour));
    return;
  }
  PixelBatch batch(planes_, state_.drawingColour);
  walkLine(start, end, style, [&](int x, int y) { batch.plot(x, y); });
}

void Driver::drawBox(Point a, Point b, uint16_t& style) {
  drawLine(a, {b.x, a.y}, style);
  drawLine(a, {a.x, b.y}, style);
  drawLine({a.x, b.y}, b, style);
  drawLine({b.x, a.y}, b, style);
}

void Driver::fillTile(int x1, int y1, int x2, int y2, const Tile& tile) {
  const ViewRect& v = state_.viewRect;
  for (int y = std::max(y1, 0); y <= std::min(y2, kScreenHeight - 1); ++y)
    planes_.fillRow(y, x1, x2, tileRowBytes(tile, tileRowOf(tile, y, v.y1), v.x1));
}

uint8_t Driver::pset() {
  const RequestBlock& r = state_.request;
  state_.drawingColour = selectColour(r.get8(4));
  state_.writeMode = 0;
  const int x = r.gets16(0), y = r.gets16(2);
  if (inside(state_.viewRect, x, y)) planes_.setPixel(x, y, state_.drawingColour);
  return kDone;
}

uint8_t Driver::line() {
  const RequestBlock& r = state_.request;
  const uint8_t colour = selectColour(r.get8(8));
  state_.drawingColour = colour;
  state_.writeMode = 0;
  const Point a{r.gets16(0), r.gets16(2)}, b{r.gets16(4), r.gets16(6)};
  const uint8_t shape = r.get8(9), kind = r.get8(10);
  if (shape == kLine || shape == kBox) {
    uint16_t style = kind == kNoStyle ? 0xFFFF : r.get16(11);
    if (shape == kLine)
      drawLine(a, b, style);
    else
      drawBox(a, b, style);
    return kDone;
  }
  if (shape != kFilledBox || kind > kTile) return kRefused;
  const ViewRect& v = state_.viewRect;
  const int x1 = std::max<int>(std::min(a.x, b.x), v.x1), x2 = std::min<int>(std::max(a.x, b.x), v.x2);
  const int y1 = std::max<int>(std::min(a.y, b.y), v.y1), y2 = std::min<int>(std::max(a.y, b.y), v.y2);
  if (x1 > x2 || y1 > y2) return kDone;
  if (kind == kTile) {
    Tile tile;
    if (!readTile(machine_.memory(), r.get8(13), r.getFar(14), tile)) return kRefused;
    fillTile(x1, y1, x2, y2, tile);
  } else {
    state_.drawingColour = kind == kNoStyle ? colour : selectColour(r.get8(11));
    planes_.fillRect(x1, y1, x2, y2, state_.drawingColour);
    // The outline's visible pixels lie inside what was just filled: in the same colour it would
    // change nothing.
    if (state_.drawingColour == colour) return kDone;
  }
  state_.drawingColour = colour;
  uint16_t solid = 0xFFFF;
  drawBox(a, b, solid);
  return kDone;
}

uint8_t Driver::figure() {
  const RequestBlock& r = state_.request;
  const uint8_t colour = selectColour(static_cast<uint8_t>(r.get16(8)));
  const uint8_t mode = static_cast<uint8_t>(r.get16(14)) & 3;
  state_.drawingColour = colour;
  state_.writeMode = mode;
  Point a{r.gets16(0), r.gets16(2)}, b{r.gets16(4), r.gets16(6)};
  if (a == b) return kDone;
  if (b.x < a.x || (b.x == a.x && b.y < a.y)) std::swap(a, b);
  const uint16_t kind = r.get16(10);
  uint16_t style = r.get16(12);
  FigurePlot plot(planes_, colour, mode);
  if (kind == 0 || (kind == 1 && (a.x == b.x || a.y == b.y))) {
    figureLine(a, b, style, plot);
  } else if (kind == 1) {
    // Once round, each corner visited once, the style running on.
    figureLine(a, {b.x, a.y}, style, plot);
    figureLine({b.x, a.y}, b, style, plot, true);
    figureLine(b, {a.x, b.y}, style, plot, true);
    figureLine({a.x, b.y}, a, style, plot, true, true);
  } else if (kind == 2) {
    planes_.fillRect(a.x, std::min(a.y, b.y), b.x, std::max(a.y, b.y), colour);
  } else {
    return kRefused;
  }
  return kDone;
}

}  // namespace graphics
