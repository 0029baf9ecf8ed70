#pragma once
// The screen's geometry, which every layer that draws or reads the picture uses.
#include "pc98/AddressMap.h"

namespace pc98 {

inline constexpr int kScreenWidth = 640;
inline constexpr int kScreenHeight = 400;
inline constexpr int kPlaneRowBytes = kScreenWidth / 8;  // 8 pixels a byte, bit 7 leftmost
static_assert(kPlaneRowBytes * kScreenHeight == AddressMap::kPlaneBytes);

}  // namespace pc98
