#pragma once
// An ImageBlock's pixel rows as the put machinery reads them: from machine memory (DRV_PUT) or
// from the driver's glyph buffer (DRV_CHAR).
#include <cstdint>

namespace pc98 {
class Memory;
}

namespace graphics {

struct BlockSource {
  int width = 0, height = 0;
  bool colour = false;  // four plane rows per image row, else one coloured by F and B
  uint8_t foreground = 7, background = 0;
  const pc98::Memory* memory = nullptr;  // pixel data at `address` in machine memory, or
  uint32_t address = 0;
  const uint8_t* bytes = nullptr;  // pixel data in the driver

  int bytesPerRow() const { return (width + 7) / 8; }
  uint8_t byteAt(int index) const;
};

// Byte sizes of an image of w × h pixels.
constexpr int32_t monochromeSize(int32_t w, int32_t h) {
  return 4 + (w + 7) / 8 * h;
}
constexpr int32_t colourSize(int32_t w, int32_t h, int planes = 4) {
  return 4 + planes * ((w + 7) / 8) * h;
}

}  // namespace graphics
