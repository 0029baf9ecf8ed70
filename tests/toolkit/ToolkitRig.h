#pragma once
// The screen rig with the program's layers up to the toolkit.
#include <string_view>
#include <vector>

#include "pc98/Bios.h"
#include "plot/ScreenRig.h"
#include "toolkit/Toolkit.h"

namespace toolkittest {

using namespace screentest;

struct Kit : ScreenOn<viewer::ToolkitLayers> {
  std::vector<uint32_t> beeps() const { return machine.bios().beeps(); }
};

// Items of L bytes each, blank-padded.
template <std::size_t L>
struct Items {
  std::vector<shared::FixedText<L>> texts;
  Items(std::initializer_list<std::string_view> labels) {
    for (auto label : labels) texts.emplace_back(label);
  }
  toolkit::TextList list() const { return toolkit::TextList(std::span<const shared::FixedText<L>>(texts)); }
};

// Attributes of the text screen: colour × 32 + effects × 2 + 1.
constexpr uint8_t attributeOf(int colour, bool reverse) {
  return static_cast<uint8_t>(colour * 32 + (reverse ? 4 : 0) + 1);
}

}  // namespace toolkittest
