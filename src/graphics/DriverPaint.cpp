// Region fills: scan-line spans bounded by the border colour, queued in a fixed ring.
#include "graphics/Driver.h"
#include "graphics/Paint.h"
#include "graphics/Raster.h"
#include "pc98/Machine.h"

namespace graphics {

namespace {
constexpr bool bitAt(const uint8_t* bits, int x) {
  return (bits[x >> 3] >> (7 - (x & 7))) & 1;
}

// One row as the fill sees it: a pixel is blocked when it has the border colour, is filled
// already, or lies outside the columns lo…hi.
class RowBlocks {
 public:
  RowBlocks(const Planes& planes, const PaintWork& work, int y, uint8_t border, int lo, int hi)
      : lo_(lo), hi_(hi) {
    planes.matchRow(y, border, bits_);
    for (int i = 0; i < kRowBytes; ++i) bits_[i] |= work.filled[y * kRowBytes + i];
  }
  bool blocked(int x) const { return x < lo_ || x > hi_ || bitAt(bits_.data(), x); }
  int runLeft(int x) const {
    while (!blocked(x - 1)) --x;
    return x;
  }
  int runRight(int x) const {
    while (!blocked(x + 1)) ++x;
    return x;
  }

 private:
  std::array<uint8_t, kRowBytes> bits_;
  int lo_, hi_;
};
}  // namespace

uint8_t Driver::fillRegion(Point seed, const Tile& tile, uint8_t border) {
  const ViewRect& v = state_.viewRect;
  if (seed.x < v.x1 || seed.x > v.x2 || seed.y < v.y1 || seed.y > v.y2 || !onScreen(seed.x, seed.y))
    return kRefused;
  const int lo = std::max<int>(v.x1, 0), hi = std::min<int>(v.x2, kScreenWidth - 1);
  const int top = std::max<int>(v.y1, 0), bottom = std::min<int>(v.y2, kScreenHeight - 1);
  border = selectColour(border);
  PaintWork& work = *paintWork_;
  work.reset();
  const auto fill = [&](int y, int left, int right) {
    planes_.fillRow(y, left, right, tileRowBytes(tile, tileRowOf(tile, y, v.y1), v.x1));
    for (int x = left; x <= right; ++x)
      work.filled[y * kRowBytes + (x >> 3)] |= static_cast<uint8_t>(0x80 >> (x & 7));
  };
  const auto queue = [&](int y, int left, int right, int direction) {
    return work.push({static_cast<int16_t>(y), static_cast<int16_t>(left), static_cast<int16_t>(right),
                      static_cast<int16_t>(direction)});
  };
  const RowBlocks seedRow(planes_, work, seed.y, border, lo, hi);
  if (seedRow.blocked(seed.x)) return kDone;
  const int left = seedRow.runLeft(seed.x), right = seedRow.runRight(seed.x);
  fill(seed.y, left, right);
  if (!queue(seed.y, left, right, -1) || !queue(seed.y, left, right, +1)) return kWorkAreaFull;
  while (work.count > 0) {
    const PaintSpan span = work.pop();
    const int y = span.row + span.direction;
    if (y < top || y > bottom) continue;
    const RowBlocks row(planes_, work, y, border, lo, hi);
    for (int x = span.left; x <= span.right; ++x) {
      if (row.blocked(x)) continue;
      const int runLeft = row.runLeft(x), runRight = row.runRight(x);
      fill(y, runLeft, runRight);
      if (!queue(y, runLeft, runRight, span.direction)) return kWorkAreaFull;
      if (runLeft < span.left && !queue(y, runLeft, span.left - 1, -span.direction)) return kWorkAreaFull;
      if (runRight > span.right && !queue(y, span.right + 1, runRight, -span.direction)) return kWorkAreaFull;
      x = runRight;
    }
  }
  return kDone;
}

uint8_t Driver::paint() {
  const RequestBlock& r = state_.request;
  state_.drawingColour = selectColour(r.get8(4));
  state_.writeMode = 0;
  Tile tile;
  tile.rows = 1;
  const PlaneBytes solid = solidBytes(state_.drawingColour);
  std::copy(solid.begin(), solid.end(), tile.bytes.begin());
  return fillRegion({r.gets16(0), r.gets16(2)}, tile, r.get8(5));
}

uint8_t Driver::tilePaint() {
  const RequestBlock& r = state_.request;
  state_.writeMode = 0;
  Tile tile;
  if (!readTile(machine_.memory(), r.get8(4), r.getFar(5), tile)) return kRefused;
  return fillRegion({r.gets16(0), r.gets16(2)}, tile, r.get8(9));
}

}  // namespace graphics
