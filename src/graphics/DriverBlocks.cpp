// Image blocks and glyphs: DRV_GET, DRV_PUT, DRV_CHAR and the put machinery under them.
#include <algorithm>
#include <array>

#include "graphics/Blocks.h"
#include "graphics/Driver.h"
#include "pc98/Bios.h"
#include "pc98/CharacterGenerator.h"
#include "pc98/Machine.h"
#include "pc98/Memory.h"
#include "pc98/Screen.h"
#include "pc98/Sjis.h"

namespace graphics {

namespace {
enum PutMode : uint8_t { kCopy = 0, kInvert = 1, kOr = 2, kAnd = 3, kXor = 4 };
constexpr int kMaxBlockLength = 65535;

// Blocks must also lie on the screen: a view reaching beyond it is never set by the program.
bool blockFits(const ViewRect& v, int x1, int y1, int x2, int y2) {
  return x1 >= std::max<int>(v.x1, 0) && x2 <= std::min<int>(v.x2, kScreenWidth - 1) &&
         y1 >= std::max<int>(v.y1, 0) && y2 <= std::min<int>(v.y2, kScreenHeight - 1);
}

uint8_t combine(uint8_t mode, uint8_t s, uint8_t d) {
  switch (mode) {
    case kCopy:
      return s;
    case kInvert:
      return static_cast<uint8_t>(~s);
    case kOr:
      return s | d;
    case kAnd:
      return s & d;
    default:
      return s ^ d;
  }
}

// The source bits of plane p for a monochrome row: F and B pick ones, the image, its inverse or zeros.
uint8_t colourPlane(uint8_t bits, uint8_t foreground, uint8_t background, int p) {
  const bool f = (foreground >> p) & 1, b = (background >> p) & 1;
  if (f && b) return 0xFF;
  if (f) return bits;
  if (b) return static_cast<uint8_t>(~bits);
  return 0x00;
}

// The glyph of a DRV_CHAR code word, as the character generator holds it.
pc98::Glyph glyphOf(const pc98::Machine& machine, uint16_t code) {
  if ((code >> 8) > 0x80) code = pc98::sjisToJis(code);
  const uint8_t high = code >> 8, n = code & 0xFF;
  if (high == 0) {
    int special = -1;
    if (n == 0x7C) special = 0;
    if (n == 0x7E) special = 1;
    if (n >= 0x80 && n <= 0x9F) special = 2 + (n - 0x80);
    if (n >= 0xE0) special = 34 + (n - 0xE0);
    if (special >= 0) {
      pc98::Glyph glyph;
      glyph.widthUnits = 1;
      glyph.heightUnits = 2;
      std::copy_n(machine.font().special(special), 16, glyph.bits.begin());
      return glyph;
    }
    if (n < 0x20) return machine.bios().fontPattern(0x2B21);
    if (n < 0x80) return machine.bios().fontPattern(static_cast<uint16_t>(0x2900 + n));
    return machine.bios().fontPattern(static_cast<uint16_t>(0x2980 + n));
  }
  if (high == 0x01) return machine.bios().fontPattern(n);
  return machine.bios().fontPattern(code);
}
}  // namespace

uint8_t BlockSource::byteAt(int index) const {
  return memory ? memory->read8(address + static_cast<uint32_t>(index)) : bytes[index];
}

uint8_t Driver::putBlock(const BlockSource& source, int x, int y, uint8_t mode) {
  const int w = source.width, h = source.height, bpr = source.bytesPerRow();
  if (mode > kXor) return kRefused;
  if (!blockFits(state_.viewRect, x, y, x + w - 1, y + h - 1)) return kRefused;
  if (w <= 0 || h <= 0) return kDone;
  const int shift = x & 7, first = x >> 3, last = (x + w - 1) >> 3, count = last - first + 1;
  const uint8_t firstMask = static_cast<uint8_t>(0xFF >> shift);
  const uint8_t lastMask = static_cast<uint8_t>(0xFF << (7 - ((x + w - 1) & 7)));
  std::array<uint8_t, kRowBytes + 2> row{};  // source bytes with a zero byte at each end
  for (int r = 0; r < h; ++r) {
    const int screenRow = (y + r) * kRowBytes + first;
    for (int p = 0; p < 4; ++p) {
      const int base = source.colour ? (4 * r + p) * bpr : r * bpr;
      for (int i = 0; i < bpr; ++i) {
        const uint8_t bits = source.byteAt(base + i);
        row[i + 1] = source.colour ? bits : colourPlane(bits, source.foreground, source.background, p);
      }
      row[bpr + 1] = 0;
      uint8_t* dest = planes_.plane(p) + screenRow;
      for (int j = 0; j < count; ++j) {
        const uint8_t s = static_cast<uint8_t>((row[j] << (8 - shift)) | (row[j + 1] >> shift));
        uint8_t mask = 0xFF;
        if (j == 0) mask &= firstMask;
        if (j == count - 1) mask &= lastMask;
        dest[j] = static_cast<uint8_t>((dest[j] & ~mask) | (combine(mode, s, dest[j]) & mask));
      }
    }
  }
  return kDone;
}

uint8_t Driver::get() {
  const RequestBlock& r = state_.request;
  const int x1 = r.gets16(0), y1 = r.gets16(2), x2 = r.gets16(4), y2 = r.gets16(6);
  const ViewRect& v = state_.viewRect;
  if (x1 < v.x1 || x1 > v.x2 || y1 < v.y1 || y1 > v.y2) return kRefused;
  if (x2 < x1 || y2 < y1 || !blockFits(v, x1, y1, x2, y2)) return kRefused;
  const int w = x2 - x1 + 1, h = y2 - y1 + 1, bpr = (w + 7) / 8;
  const int32_t size = colourSize(w, h);
  if (size > r.get16(12) || size > kMaxBlockLength) return kRefused;
  pc98::Memory& memory = machine_.memory();
  uint32_t out = r.getFar(8).linear();
  memory.write16(out, static_cast<uint16_t>(w));
  memory.write16(out + 2, static_cast<uint16_t>(h));
  out += 4;
  const int shift = x1 & 7;
  for (int y = y1; y <= y2; ++y) {
    for (int p = 0; p < 4; ++p) {
      // The byte after a row's end is the next row's first: the plane window runs on past it.
      const uint8_t* src = planes_.plane(p) + y * kRowBytes + (x1 >> 3);
      for (int i = 0; i < bpr; ++i) {
        const int bits = shift == 0 ? src[i] : (src[i] << shift) | (src[i + 1] >> (8 - shift));
        memory.write8(out++, static_cast<uint8_t>(bits));
      }
    }
  }
  return kDone;
}

uint8_t Driver::put() {
  const RequestBlock& r = state_.request;
  BlockSource source;
  source.memory = &machine_.memory();
  const uint32_t base = r.getFar(4).linear();
  source.width = source.memory->read16(base);
  source.height = source.memory->read16(base + 2);
  source.address = base + 4;
  const int32_t length = r.get16(8);
  const int32_t w = source.width, h = source.height;
  if (length < monochromeSize(w, h)) return kRefused;
  const bool switched = r.get8(11) != 0;
  source.colour = !switched && length >= colourSize(w, h, 3);
  if (source.colour && length < colourSize(w, h)) return kRefused;
  source.foreground = switched ? selectColour(r.get8(12)) : state_.foregroundColour;
  source.background = switched ? selectColour(r.get8(13)) : state_.backgroundColour;
  return putBlock(source, r.gets16(0), r.gets16(2), r.get8(10));
}

uint8_t Driver::character() {
  const RequestBlock& r = state_.request;
  const pc98::Glyph glyph = glyphOf(machine_, r.get16(4));
  BlockSource source;
  source.width = 8 * glyph.widthUnits;
  source.height = 8 * glyph.heightUnits;
  source.bytes = glyph.bits.data();
  if (source.bytesPerRow() * source.height > static_cast<int>(glyph.bits.size())) return kRefused;
  const bool switched = r.get8(7) != 0;
  source.foreground = switched ? selectColour(r.get8(8)) : state_.foregroundColour;
  source.background = switched ? selectColour(r.get8(9)) : state_.backgroundColour;
  return putBlock(source, r.gets16(0), r.gets16(2), r.get8(6));
}

}  // namespace graphics
