#pragma once
// The graphics interface: the GR_ routines every other part of the program draws through. They
// take interface coordinates (x from the left, y from the bottom row up), keep the pen state and
// turn each call into one driver request; GR_PIXEL_ROW and GR_DOT write display memory directly.
//
// Arguments are 32-bit; only their low 16 bits are read (low 8 bits for colours, modes and flags),
// and results are written as the 16-bit value zero-extended. Buffers (tiles, image blocks) are far
// addresses in the machine's memory, as the driver reads them from there.
#include <array>
#include <cstdint>
#include <span>

#include "graphics/Driver.h"

namespace pc98 {
class Machine;
}

namespace graphics {

struct ScreenPoint {
  int16_t x = 0, y = 0;  // y is a screen row, 0 at the top
  bool operator==(const ScreenPoint&) const = default;
};

struct ViewCopy {
  int16_t x1 = 0, x2 = 639, y1 = 0, y2 = 399;  // y1, y2 screen rows
  bool operator==(const ViewCopy&) const = default;
};

struct InterfaceState {
  uint8_t currentColour = 7;
  ScreenPoint currentPosition{};
  ScreenPoint previousPosition{};
  uint16_t lineStyle = 0xFFFF;
  ViewCopy view{};
  bool operator==(const InterfaceState&) const = default;
};

inline constexpr std::array<uint16_t, 11> LineStyleTable{0xAAAA, 0x8080, 0x8888, 0xCCCC, 0xF0F0, 0xFCFC,
                                                         0xFFF0, 0xFFE4, 0xFF9C, 0xFF24, 0xFFFF};

// Patterns 1–16, 8 rows each, bit 7 the leftmost pixel.
using Pattern = std::array<uint8_t, 8>;
extern const std::array<Pattern, 16> PatternTable;

// What the interface borrows from the device library and the program's memory map.
struct InterfaceLinks {
  // KeyState.mousePresent: set to 1 by the first mouse reset that answers.
  uint16_t& mousePresent;
  // The 250-byte ImageBlock captured at start-up and drawn by GR_CURSOR.
  FarAddress crossCursorImage;
  // 32 bytes of machine memory that hold TileBuffer (8 rows × planes 0–3).
  FarAddress tileBuffer;
};

class Interface {
 public:
  static constexpr int kTileBufferBytes = 32;
  static constexpr int kCursorImageBytes = 250;

  Interface(pc98::Machine& machine, Driver& driver, const InterfaceLinks& links);

  const InterfaceState& state() const { return state_; }

  void GR_SCREEN(int32_t page, int32_t display);
  void GR_VIEW(int32_t xa, int32_t xb, int32_t ya, int32_t yb);
  void GR_GET_VIEW(int32_t& x1, int32_t& x2, int32_t& y1, int32_t& y2) const;
  void GR_PALETTE(int32_t index, int32_t red, int32_t green, int32_t blue);
  void GR_CLEAR(int32_t what);
  void GR_CLEAR_VIEW();
  void GR_COLOR(int32_t colour);
  void GR_LINE_STYLE(int32_t index);
  void GR_MOVE(int32_t x, int32_t y);
  void GR_WHERE(int32_t& x, int32_t& y) const;
  void GR_PSET(int32_t x, int32_t y, int32_t colour);
  void GR_LINE(int32_t x, int32_t y);
  void GR_BOX(int32_t x1, int32_t x2, int32_t y1, int32_t y2);
  void GR_BOX_FILL(int32_t x1, int32_t x2, int32_t y1, int32_t y2);
  void GR_BOX_TILE(int32_t x1, int32_t x2, int32_t y1, int32_t y2, int32_t colour, FarAddress tile,
                   int32_t tileLength);
  void GR_BOX_PATTERN(int32_t x1, int32_t x2, int32_t y1, int32_t y2, int32_t colour, int32_t pattern,
                      int32_t red, int32_t green, int32_t blue, int32_t intensity);
  void GR_ELLIPSE(int32_t rx, int32_t ry);
  void GR_ARC(int32_t rx, int32_t ry, int32_t sx, int32_t sy, int32_t ex, int32_t ey, int32_t sector);
  void GR_ARC_TILE(int32_t rx, int32_t ry, int32_t sx, int32_t sy, int32_t ex, int32_t ey, int32_t colour,
                   FarAddress tile, int32_t tileLength);
  void GR_ARC_PATTERN(int32_t rx, int32_t ry, int32_t sx, int32_t sy, int32_t ex, int32_t ey, int32_t colour,
                      int32_t pattern, int32_t red, int32_t green, int32_t blue, int32_t intensity);
  void GR_PAINT(int32_t fillColour, int32_t borderColour);
  void GR_PAINT_TILE(int32_t borderColour, FarAddress tile, int32_t tileLength);
  void GR_PAINT_PATTERN(int32_t borderColour, int32_t pattern, int32_t red, int32_t green, int32_t blue,
                        int32_t intensity);
  void GR_GET(int32_t x1, int32_t x2, int32_t y1, int32_t y2, int32_t bufferLength, FarAddress buffer);
  void GR_PUT(int32_t x, int32_t y, int32_t bufferLength, FarAddress buffer, int32_t mode);
  void GR_CHAR(int32_t x, int32_t y, int32_t code, int32_t kind, int32_t mode);
  void GR_FAST_BOX(int32_t x1, int32_t x2, int32_t y1, int32_t y2, int32_t colour, int32_t writeMode);
  void GR_FAST_FILL(int32_t x1, int32_t x2, int32_t y1, int32_t y2, int32_t colour, int32_t writeMode);
  void GR_FAST_LINE(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t colour, int32_t writeMode);
  void GR_CURSOR(int32_t x, int32_t y, int32_t modeFlag);
  void GR_DOT(int32_t x, int32_t y, int32_t colour);
  // Draws min(count, colours.size()) pixels.
  void GR_PIXEL_ROW(int32_t x, int32_t y, std::span<const uint8_t> colours, int32_t count);
  void GR_MOUSE_LIMITS(int32_t xmin, int32_t xmax, int32_t ya, int32_t yb);
  void GR_MOUSE_RATIO(int32_t h, int32_t v);
  void GR_MOUSE_SET(int32_t x, int32_t y);
  void GR_MOUSE_WHERE(int32_t& x, int32_t& y);

 private:
  void request(uint16_t code);
  // Sets the driver's view to `view` (the full screen when left out).
  void viewRequest(const ViewCopy& view = {});
  void lineRequest(ScreenPoint a, ScreenPoint b, uint8_t colour, uint8_t shape, uint8_t kind, uint16_t style,
                   uint8_t tileLength = 0, FarAddress tile = {});
  void arcRequest(int32_t rx, int32_t ry, int32_t sx, int32_t sy, int32_t ex, int32_t ey, uint8_t colour,
                  uint8_t flags, uint8_t fillOrLength, FarAddress tile = {});
  void figureRequest(ScreenPoint a, ScreenPoint b, int32_t colour, uint16_t kind, uint16_t style,
                     int32_t mode);
  bool buildTileBuffer(int32_t pattern, int32_t red, int32_t green, int32_t blue, int32_t intensity);
  void advanceStyle(ScreenPoint from, ScreenPoint to);
  bool mouseReady();

  pc98::Machine& machine_;
  Driver& driver_;
  InterfaceLinks links_;
  InterfaceState state_;
  RequestBlock block_;
};

}  // namespace graphics
