#include "pc98/Memory.h"

#include <algorithm>

namespace pc98 {

Memory::Memory() : bytes_(AddressMap::kSize, 0), backPage_(4 * AddressMap::kPlaneWindow, 0) {}

uint8_t* Memory::plane(int page, int p) {
  p &= 3;
  if ((page & 1) == drawingPage_) return bytes_.data() + AddressMap::kPlaneBase[p];
  return backPage_.data() + p * AddressMap::kPlaneWindow;
}

const uint8_t* Memory::plane(int page, int p) const {
  return const_cast<Memory*>(this)->plane(page, p);
}

void Memory::selectDrawingPage(int page) {
  page &= 1;
  if (page == drawingPage_) return;
  for (int p = 0; p < 4; ++p) {
    auto* window = bytes_.data() + AddressMap::kPlaneBase[p];
    std::swap_ranges(window, window + AddressMap::kPlaneWindow, backPage_.data() + p * AddressMap::kPlaneWindow);
  }
  drawingPage_ = page;
}

}  // namespace pc98
