#pragma once
// A fresh machine with the program's layers up to the graphics interface, and pixel pictures to compare
// against.
#include <cstdint>
#include <initializer_list>
#include <string>
#include <utility>

#include "MachineRig.h"
#include "pc98/Host.h"
#include "pc98/Machine.h"
#include "pc98/Screen.h"
#include "viewer/MemoryMap.h"
#include "viewer/Program.h"

namespace graphics::test {

// The interface's links as the program sets them, and a scratch buffer clear of both.
inline constexpr FarAddress kCursorImage{device::Library::kCrossCursorSegment,
                                         device::Library::kCrossCursorOffset};
inline constexpr FarAddress kTileBuffer{viewer::kTileBufferSegment, 0x0000};
inline constexpr FarAddress kBuffer{0x2000, 0x0000};

struct Rig : testrig::MachineWith<pc98::Host>, viewer::DeviceLayers {
  explicit Rig(const pc98::MachineConfig& config = {}) : MachineWith(config), DeviceLayers(machine) {
    send(DRV_INIT);
  }
  uint16_t mousePresent() { return device.mousePresentFlag(); }

  void send(uint16_t code, const RequestBlock& block = {}) { driver.GRAPHICS_DRIVER(code, block); }
  uint8_t status() const { return driver.state().lastStatus; }

  // Requests built from (offset, value) pairs; values are written as words unless marked bytes.
  void send16(uint16_t code, std::initializer_list<std::pair<int, int>> words,
              std::initializer_list<std::pair<int, int>> bytes = {}) {
    RequestBlock b;
    for (auto [o, v] : words) b.set16(o, v);
    for (auto [o, v] : bytes) b.set8(o, static_cast<uint8_t>(v));
    send(code, b);
  }
  void view(int x1, int y1, int x2, int y2) { send16(DRV_VIEW, {{0, x1}, {2, y1}, {4, x2}, {6, y2}}); }

  uint8_t pixel(int x, int y, int page = -1) const {
    const int pg = page < 0 ? testrig::drawingPage(machine) : page;
    const int offset = y * pc98::kPlaneRowBytes + x / 8, shift = 7 - x % 8;
    uint8_t c = 0;
    for (int p = 0; p < 4; ++p) c |= static_cast<uint8_t>(((testrig::plane(machine, pg, p)[offset] >> shift) & 1) << p);
    return c;
  }
  void setPixel(int x, int y, uint8_t colour) {
    const int offset = y * pc98::kPlaneRowBytes + x / 8;
    const uint8_t bit = static_cast<uint8_t>(0x80 >> (x % 8));
    for (int p = 0; p < 4; ++p) {
      uint8_t* plane = testrig::plane(machine, testrig::drawingPage(machine), p);
      plane[offset] = static_cast<uint8_t>((colour >> p) & 1 ? plane[offset] | bit : plane[offset] & ~bit);
    }
  }
  // Rows of the rectangle, one character per pixel: '.' for colour 0, else its hex digit.
  std::string picture(int x1, int y1, int x2, int y2) const {
    std::string s;
    for (int y = y1; y <= y2; ++y) {
      for (int x = x1; x <= x2; ++x) s += "0123456789ABCDEF"[pixel(x, y)];
      s += '\n';
    }
    for (char& c : s)
      if (c == '0') c = '.';
    return s;
  }
  // Pixels of the page that are not colour 0.
  int litPixels() const {
    int n = 0;
    for (int y = 0; y < 400; ++y)
      for (int x = 0; x < 640; ++x) n += pixel(x, y) != 0;
    return n;
  }
  void fillScreen(uint8_t colour) {
    for (int p = 0; p < 4; ++p) {
      uint8_t* plane = testrig::plane(machine, testrig::drawingPage(machine), p);
      for (int i = 0; i < 32000; ++i) plane[i] = (colour >> p) & 1 ? 0xFF : 0x00;
    }
  }
  void writeBytes(FarAddress at, std::initializer_list<uint8_t> bytes) {
    uint32_t a = at.linear();
    for (uint8_t b : bytes) testrig::writeByte(machine, a++, b);
  }
};

// Joins picture rows written one per string.
inline std::string rows(std::initializer_list<const char*> lines) {
  std::string s;
  for (const char* l : lines) (s += l) += '\n';
  return s;
}

}  // namespace graphics::test
