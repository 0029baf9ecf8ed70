#pragma once
// The request-driven drawing engine: one entry, GRAPHICS_DRIVER, taking a request code and a
// 30-byte RequestBlock. Buffers named in a block (tiles, image blocks) are far addresses
// (offset, segment) in the machine's address space. Drawing goes straight into the plane memory of
// the drawing page; palette, pages, mode and display go through the machine's ports.
//
// Field offsets by request (all coordinates signed 16-bit screen coordinates, y downward):
//   DRV_SCREEN   0 mode, 2 drawing page, 3 display (0 off, 1 page 0, 21h page 1)
//   DRV_VIEW     0 x1, 2 y1, 4 x2, 6 y2, 8 area colour, 9 border colour (ignored)
//   DRV_PALETTE  0 index, 1 word (green·256 + red·16 + blue)
//   DRV_CLEAR    0 what (bit 0 text screen, bit 1 graphics view)
//   DRV_PSET     0 x, 2 y, 4 colour
//   DRV_LINE     0 x1, 2 y1, 4 x2, 6 y2, 8 colour, 9 shape (0 line, 1 box, 2 filled box),
//                10 style kind (0 none, 1 style word / fill colour, 2 tile), 11 style word (shape 2
//                kind 1: fill colour byte), 13 tile length, 14 tile address
//   DRV_ELLIPSE  0 cx, 2 cy, 4 rx, 6 ry, 8 colour, 9 flags, 10 sx, 12 sy, 14 ex, 16 ey,
//                18 fill colour or tile length, 19 tile address
//   DRV_PAINT    0 x, 2 y, 4 fill colour, 5 border colour
//   DRV_TILE_PAINT 0 x, 2 y, 4 tile length, 5 tile address, 9 border colour
//   DRV_GET      0 x1, 2 y1, 4 x2, 6 y2, 8 buffer address, 12 buffer length
//   DRV_PUT      0 x, 2 y, 4 buffer address, 8 buffer length, 10 mode, 11 colour switch, 12 F, 13 B
//   DRV_CHAR     0 x, 2 y, 4 code, 6 mode, 7 colour switch, 8 F, 9 B
//   DRV_FIGURE   0 x1, 2 y1, 4 x2, 6 y2, 8 colour, 10 kind (0 line, 1 box, 2 filled box),
//                12 style word, 14 write mode (0 replace, 1 complement, 2 clear, 3 set)
// A colour byte FFh stands for foregroundColour.
#include <array>
#include <cstdint>
#include <memory>

#include "graphics/Planes.h"

namespace pc98 {
class Machine;
}

namespace graphics {

struct Point;
struct Tile;
struct BlockSource;
struct PaintWork;

enum RequestCode : uint16_t {
  DRV_INIT = 0,
  DRV_SCREEN = 1,
  DRV_VIEW = 2,
  DRV_NOP = 3,
  DRV_PALETTE = 4,
  DRV_CLEAR = 5,
  DRV_PSET = 6,
  DRV_LINE = 7,
  DRV_ELLIPSE = 8,
  DRV_PAINT = 9,
  DRV_TILE_PAINT = 10,
  DRV_GET = 11,
  DRV_PUT = 12,
  DRV_CHAR = 13,
  DRV_FIGURE = 14,
  DRV_FIGURE_ALIAS = 30,
};

// Status of the last request (the entry drops it; kept for inspection).
enum DriverStatus : uint8_t { kDone = 0, kRefused = 5, kWorkAreaFull = 7 };

// A real-mode far address.
struct FarAddress {
  uint16_t segment = 0;
  uint16_t offset = 0;
  constexpr uint32_t linear() const { return (static_cast<uint32_t>(segment) << 4) + offset; }
};

// Packed little-endian parameter block; fields are addressed by byte offset.
struct RequestBlock {
  std::array<uint8_t, 30> bytes{};

  void set8(int offset, uint8_t v) { bytes[offset] = v; }
  void set16(int offset, int v) {
    bytes[offset] = static_cast<uint8_t>(v);
    bytes[offset + 1] = static_cast<uint8_t>(static_cast<unsigned>(v) >> 8);
  }
  // A far address: offset word first, then segment.
  void setFar(int offset, uint16_t segment, uint16_t off) {
    set16(offset, off);
    set16(offset + 2, segment);
  }
  void setFar(int offset, FarAddress address) { setFar(offset, address.segment, address.offset); }
  uint8_t get8(int offset) const { return bytes[offset]; }
  uint16_t get16(int offset) const { return static_cast<uint16_t>(bytes[offset] | (bytes[offset + 1] << 8)); }
  int16_t gets16(int offset) const { return static_cast<int16_t>(get16(offset)); }
  FarAddress getFar(int offset) const { return {get16(offset + 2), get16(offset)}; }
  bool operator==(const RequestBlock&) const = default;
};

// Inclusive clip rectangle in screen coordinates.
struct ViewRect {
  int16_t x1 = 0, y1 = 0, x2 = 639, y2 = 399;
  bool operator==(const ViewRect&) const = default;
};

inline constexpr std::array<uint16_t, 16> kDefaultPalette{0x0000, 0x000F, 0x00F0, 0x00FF, 0x0F00, 0x0F0F,
                                                          0x0FF0, 0x0FFF, 0x0777, 0x000A, 0x00A0, 0x00AA,
                                                          0x0A00, 0x0A0A, 0x0AA0, 0x0AAA};

// The driver's device state, kept between requests.
struct DriverState {
  uint8_t screenMode = 3;
  uint8_t drawingPage = 0;
  uint8_t displayOn = 1;
  uint8_t displayPage = 0;
  uint8_t foregroundColour = 7;
  uint8_t backgroundColour = 0;
  ViewRect viewRect{};
  std::array<uint16_t, 16> paletteWords = kDefaultPalette;
  uint8_t drawingColour = 0;  // set by each drawing request
  uint8_t writeMode = 0;      // 0 set (replace all four planes); DRV_FIGURE records its own
  uint8_t chargerAvailable = 1;
  uint8_t planeDisableMask = 0;
  uint8_t colourDepthPlanes = 4;
  RequestBlock request{};  // the copy of the caller's block
  uint8_t lastStatus = kDone;

  bool operator==(const DriverState&) const = default;
};

class Driver {
 public:
  // Pending spans of a region fill: a ring of this many entries.
  static constexpr int kPaintQueueEntries = 299;

  explicit Driver(pc98::Machine& machine);
  ~Driver();
  Driver(const Driver&) = delete;
  Driver& operator=(const Driver&) = delete;
  // Copies the block before acting; codes outside 0–14 and 30 do nothing.
  void GRAPHICS_DRIVER(uint16_t code, const RequestBlock& block);

  const DriverState& state() const { return state_; }

 private:
  // One handler per request; each returns its status.
  uint8_t run(uint16_t code);
  uint8_t init();
  uint8_t screen();
  uint8_t view();
  uint8_t nop();
  uint8_t palette();
  uint8_t clear();
  uint8_t pset();
  uint8_t line();
  uint8_t ellipse();
  uint8_t paint();
  uint8_t tilePaint();
  uint8_t get();
  uint8_t put();
  uint8_t character();
  uint8_t figure();

  void programPalette();
  uint8_t selectColour(uint8_t colourByte) const;
  // Helpers of the drawing requests, in the drawing colour.
  void drawLine(Point start, Point end, uint16_t& style);
  void drawBox(Point corner1, Point corner2, uint16_t& style);
  void fillTile(int x1, int y1, int x2, int y2, const Tile& tile);
  uint8_t putBlock(const BlockSource& source, int x, int y, uint8_t mode);
  uint8_t fillRegion(Point seed, const Tile& tile, uint8_t border);

  pc98::Machine& machine_;
  Planes planes_;
  DriverState state_;
  std::unique_ptr<PaintWork> paintWork_;  // the region fill's span queue and marks
};

}  // namespace graphics
