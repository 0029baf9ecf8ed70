#include "pc98/Memory.h"

#include <algorithm>
#include <array>
#include <cstring>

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
  // Whole blocks through a buffer: a program that clears both pages turns them over often, and a
  // swap a byte at a time cost the start milliseconds.
  std::array<uint8_t, AddressMap::kPlaneWindow> held;
  for (int p = 0; p < 4; ++p) {
    auto* window = bytes_.data() + AddressMap::kPlaneBase[p];
    auto* back = backPage_.data() + p * AddressMap::kPlaneWindow;
    std::memcpy(held.data(), window, held.size());
    std::memcpy(window, back, held.size());
    std::memcpy(back, held.data(), held.size());
  }
  drawingPage_ = page;
}

}  // namespace pc98
