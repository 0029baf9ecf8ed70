/*
 * Computes a test picture sample by sample, from row and column alone.
 */
#include "import/Phantom.h"

#include <algorithm>
#include <cmath>

namespace importer {

Picture makePhantom() {
  Picture p;
  for (int r = 0; r < kPictureRows; ++r)
    for (int c = 0; c < kPictureColumns; ++c) {
      int value;
      if (r < 16) {
        value = c * kMaxCount / (kPictureColumns - 1);
      } else if (c < 8) {
        value = 16 * r;
      } else {
        // Row 133, column 160 lies 28 from the centre: ring 2, so 4095 - 1024 = 3071.
        int ring = static_cast<int>(std::hypot(r - 133, c - 132) / 14);
        value = std::max(0, kMaxCount - 512 * ring);
      }
      p.at(r, c) = static_cast<std::int16_t>(value);
    }
  return p;
}

}  // namespace importer
