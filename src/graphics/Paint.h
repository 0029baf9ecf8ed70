#pragma once
// The region fill's work area: a ring of pending spans and a mark per filled pixel, so that no
// run is filled twice and every fill ends.
#include <array>
#include <cstdint>

#include "graphics/Driver.h"
#include "graphics/Planes.h"

namespace graphics {

struct PaintSpan {
  int16_t row = 0, left = 0, right = 0, direction = 0;  // direction −1 up, +1 down
};

struct PaintWork {
  std::array<PaintSpan, Driver::kPaintQueueEntries> queue{};
  int head = 0, count = 0;
  std::array<uint8_t, kRowBytes * kScreenHeight> filled{};

  void reset() {
    head = count = 0;
    filled.fill(0);
  }
  bool push(const PaintSpan& span) {
    if (count == static_cast<int>(queue.size())) return false;
    queue[(head + count) % queue.size()] = span;
    ++count;
    return true;
  }
  PaintSpan pop() {
    const PaintSpan span = queue[head];
    head = (head + 1) % static_cast<int>(queue.size());
    --count;
    return span;
  }
};

}  // namespace graphics
