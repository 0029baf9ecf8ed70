// The interface's figures: lines, boxes, ellipses, paints, blocks, characters and the cursor.
#include <algorithm>
#include <cstdlib>

#include "graphics/Convert.h"
#include "graphics/Interface.h"
#include "graphics/Raster.h"
#include "pc98/Machine.h"
#include "pc98/Memory.h"
#include "pc98/Sjis.h"

namespace graphics {

namespace {
enum Shape : uint8_t { kLine = 0, kBox = 1, kFilledBox = 2 };
enum StyleKind : uint8_t { kNoStyle = 0, kStyleWord = 1, kTileStyle = 2 };
enum FigureKind : uint16_t { kFigureLine = 0, kFigureBox = 1, kFigureFill = 2 };
constexpr uint8_t kArcFlags = 0x0F, kSectorFlags = 0x2F, kTiledSectorFlags = 0x6F;
constexpr uint8_t kPutOr = 2, kPutXor = 4;
constexpr int kCursorCentre = 8;

// The code word of GR_CHAR: the 8 × 8 or 8 × 16 font by kind, else a Shift-JIS pair whose lead
// byte is the code's low byte, as the two bytes lie in a text.
uint16_t charCode(int32_t code, int32_t kind) {
  const uint8_t low = low8(code);
  if (low8(kind) == 1) return static_cast<uint16_t>(0x0100 + low);
  if (low8(kind) == 2) return static_cast<uint16_t>(0x8000 + low);
  return pc98::sjisToJis(static_cast<uint16_t>((low << 8) | low8(code >> 8)));
}
}  // namespace

void Interface::lineRequest(ScreenPoint a, ScreenPoint b, uint8_t colour, uint8_t shape, uint8_t kind,
                            uint16_t style, uint8_t tileLength, FarAddress tile) {
  block_ = {};
  block_.set16(0, a.x);
  block_.set16(2, a.y);
  block_.set16(4, b.x);
  block_.set16(6, b.y);
  block_.set8(8, colour);
  block_.set8(9, shape);
  block_.set8(10, kind);
  block_.set16(11, style);
  block_.set8(13, tileLength);
  block_.setFar(14, tile);
  request(DRV_LINE);
}

void Interface::advanceStyle(ScreenPoint from, ScreenPoint to) {
  const int n = std::max(std::abs(to.x - from.x), std::abs(to.y - from.y));
  state_.lineStyle = rotateLeft(state_.lineStyle, n % 16);
}

void Interface::GR_LINE(int32_t x, int32_t y) {
  const ScreenPoint to = screenPoint(x, y);
  const ScreenPoint from = state_.currentPosition;
  lineRequest(from, to, state_.currentColour, kLine, kStyleWord, state_.lineStyle);
  state_.previousPosition = from;
  state_.currentPosition = to;
  advanceStyle(from, to);
}

void Interface::GR_BOX(int32_t x1, int32_t x2, int32_t y1, int32_t y2) {
  lineRequest(screenPoint(x1, y1), screenPoint(x2, y2), state_.currentColour, kBox, kStyleWord,
              state_.lineStyle);
  state_.currentPosition = screenPoint(x2, y2);
}

void Interface::GR_BOX_FILL(int32_t x1, int32_t x2, int32_t y1, int32_t y2) {
  const uint8_t c = state_.currentColour;
  lineRequest(screenPoint(x1, y1), screenPoint(x2, y2), c, kFilledBox, kNoStyle, c);
  state_.currentPosition = screenPoint(x2, y2);
}

void Interface::GR_BOX_TILE(int32_t x1, int32_t x2, int32_t y1, int32_t y2, int32_t colour, FarAddress tile,
                            int32_t tileLength) {
  lineRequest(screenPoint(x1, y1), screenPoint(x2, y2), low8(colour), kFilledBox, kTileStyle, 0,
              low8(tileLength), tile);
}

void Interface::GR_BOX_PATTERN(int32_t x1, int32_t x2, int32_t y1, int32_t y2, int32_t colour,
                               int32_t pattern, int32_t red, int32_t green, int32_t blue, int32_t intensity) {
  if (!buildTileBuffer(pattern, red, green, blue, intensity)) return;
  GR_BOX_TILE(x1, x2, y1, y2, colour, links_.tileBuffer, kTileBufferBytes);
}

bool Interface::buildTileBuffer(int32_t pattern, int32_t red, int32_t green, int32_t blue,
                                int32_t intensity) {
  const int number = low16(pattern);
  if (number < 1 || number > static_cast<int>(PatternTable.size())) return false;
  const Pattern& rows = PatternTable[number - 1];
  const std::array<uint8_t, 4> planeFlags{low8(blue), low8(red), low8(green), low8(intensity)};
  pc98::Memory& memory = machine_.memory();
  const uint32_t base = links_.tileBuffer.linear();
  for (int r = 0; r < 8; ++r)
    for (int p = 0; p < 4; ++p) memory.write8(base + 4 * r + p, planeFlags[p] != 0 ? rows[r] : 0);
  return true;
}

void Interface::arcRequest(int32_t rx, int32_t ry, int32_t sx, int32_t sy, int32_t ex, int32_t ey,
                           uint8_t colour, uint8_t flags, uint8_t fillOrLength, FarAddress tile) {
  block_ = {};
  block_.set16(0, state_.currentPosition.x);
  block_.set16(2, state_.currentPosition.y);
  block_.set16(4, low16(rx));
  block_.set16(6, low16(ry));
  block_.set8(8, colour);
  block_.set8(9, flags);
  block_.set16(10, low16(sx));
  block_.set16(12, screenRow(sy));
  block_.set16(14, low16(ex));
  block_.set16(16, screenRow(ey));
  block_.set8(18, fillOrLength);
  block_.setFar(19, tile);
  request(DRV_ELLIPSE);
}

void Interface::GR_ELLIPSE(int32_t rx, int32_t ry) {
  const ScreenPoint c = state_.currentPosition;
  arcRequest(rx, ry, c.x, 399 - c.y, c.x, 399 - c.y, state_.currentColour, 0, state_.currentColour);
}

void Interface::GR_ARC(int32_t rx, int32_t ry, int32_t sx, int32_t sy, int32_t ex, int32_t ey,
                       int32_t sector) {
  arcRequest(rx, ry, sx, sy, ex, ey, state_.currentColour, low8(sector) == 1 ? kSectorFlags : kArcFlags,
             state_.currentColour);
}

void Interface::GR_ARC_TILE(int32_t rx, int32_t ry, int32_t sx, int32_t sy, int32_t ex, int32_t ey,
                            int32_t colour, FarAddress tile, int32_t tileLength) {
  arcRequest(rx, ry, sx, sy, ex, ey, low8(colour), kTiledSectorFlags, low8(tileLength), tile);
}

void Interface::GR_ARC_PATTERN(int32_t rx, int32_t ry, int32_t sx, int32_t sy, int32_t ex, int32_t ey,
                               int32_t colour, int32_t pattern, int32_t red, int32_t green, int32_t blue,
                               int32_t intensity) {
  if (!buildTileBuffer(pattern, red, green, blue, intensity)) return;
  GR_ARC_TILE(rx, ry, sx, sy, ex, ey, colour, links_.tileBuffer, kTileBufferBytes);
}

void Interface::GR_PAINT(int32_t fillColour, int32_t borderColour) {
  block_ = {};
  block_.set16(0, state_.currentPosition.x);
  block_.set16(2, state_.currentPosition.y);
  block_.set8(4, low8(fillColour));
  block_.set8(5, low8(borderColour));
  request(DRV_PAINT);
}

void Interface::GR_PAINT_TILE(int32_t borderColour, FarAddress tile, int32_t tileLength) {
  block_ = {};
  block_.set16(0, state_.currentPosition.x);
  block_.set16(2, state_.currentPosition.y);
  block_.set8(4, low8(tileLength));
  block_.setFar(5, tile);
  block_.set8(9, low8(borderColour));
  request(DRV_TILE_PAINT);
}

void Interface::GR_PAINT_PATTERN(int32_t borderColour, int32_t pattern, int32_t red, int32_t green,
                                 int32_t blue, int32_t intensity) {
  if (!buildTileBuffer(pattern, red, green, blue, intensity)) return;
  GR_PAINT_TILE(borderColour, links_.tileBuffer, kTileBufferBytes);
}

void Interface::GR_GET(int32_t x1, int32_t x2, int32_t y1, int32_t y2, int32_t bufferLength,
                       FarAddress buffer) {
  ScreenPoint a = screenPoint(x1, y1), b = screenPoint(x2, y2);
  sortPair(a.x, b.x);
  sortPair(a.y, b.y);
  block_ = {};
  block_.set16(0, a.x);
  block_.set16(2, a.y);
  block_.set16(4, b.x);
  block_.set16(6, b.y);
  block_.setFar(8, buffer);
  block_.set16(12, low16(bufferLength));
  request(DRV_GET);
}

void Interface::GR_PUT(int32_t x, int32_t y, int32_t bufferLength, FarAddress buffer, int32_t mode) {
  const ScreenPoint p = screenPoint(x, y);
  block_ = {};
  block_.set16(0, p.x);
  block_.set16(2, p.y);
  block_.setFar(4, buffer);
  block_.set16(8, low16(bufferLength));
  block_.set8(10, low8(mode));
  request(DRV_PUT);
}

void Interface::GR_CHAR(int32_t x, int32_t y, int32_t code, int32_t kind, int32_t mode) {
  const ScreenPoint p = screenPoint(x, y);
  block_ = {};
  block_.set16(0, p.x);
  block_.set16(2, p.y);
  block_.set16(4, charCode(code, kind));
  block_.set8(6, low8(mode));
  block_.set8(7, 1);
  block_.set8(8, state_.currentColour);
  block_.set8(9, 0);
  request(DRV_CHAR);
  state_.currentPosition = p;
}

void Interface::figureRequest(ScreenPoint a, ScreenPoint b, int32_t colour, uint16_t kind, uint16_t style,
                              int32_t mode) {
  block_ = {};
  block_.set16(0, a.x);
  block_.set16(2, a.y);
  block_.set16(4, b.x);
  block_.set16(6, b.y);
  block_.set16(8, low8(colour));
  block_.set16(10, kind);
  block_.set16(12, style);
  block_.set16(14, low8(mode));
  request(DRV_FIGURE);
}

void Interface::GR_FAST_BOX(int32_t x1, int32_t x2, int32_t y1, int32_t y2, int32_t colour,
                            int32_t writeMode) {
  figureRequest(screenPoint(x1, y1), screenPoint(x2, y2), colour, kFigureBox, state_.lineStyle, writeMode);
  state_.currentPosition = screenPoint(x2, y2);
}

void Interface::GR_FAST_FILL(int32_t x1, int32_t x2, int32_t y1, int32_t y2, int32_t colour,
                             int32_t writeMode) {
  figureRequest(screenPoint(x1, y1), screenPoint(x2, y2), colour, kFigureFill, 0xFFFF, writeMode);
  state_.currentPosition = screenPoint(x2, y2);
}

void Interface::GR_FAST_LINE(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t colour,
                             int32_t writeMode) {
  const ScreenPoint a = screenPoint(x1, y1), b = screenPoint(x2, y2);
  figureRequest(a, b, colour, kFigureLine, state_.lineStyle, writeMode);
  advanceStyle(a, b);
}

// The cursor image must be put on the full screen; the caller's view comes back afterwards.
void Interface::GR_CURSOR(int32_t x, int32_t y, int32_t modeFlag) {
  viewRequest();
  const ScreenPoint p = screenPoint(x, y);
  block_ = {};
  block_.set16(0, p.x - kCursorCentre);
  block_.set16(2, p.y - kCursorCentre);
  block_.setFar(4, links_.crossCursorImage);
  block_.set16(8, kCursorImageBytes);
  block_.set8(10, low8(modeFlag) != 0 ? kPutOr : kPutXor);
  request(DRV_PUT);
  const ViewCopy& v = state_.view;
  viewRequest(v);
  state_.currentPosition = p;
}

}  // namespace graphics
