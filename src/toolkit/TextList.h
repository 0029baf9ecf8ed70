#pragma once
// An array of fixed-length texts passed with its element length, as menus and lists take them.
#include <cstdint>
#include <span>

#include "shared/Text.h"

namespace toolkit {

class TextList {
 public:
  TextList() = default;
  TextList(shared::Text bytes, std::size_t elementLength)
      : bytes_(bytes),
        elementLength_(elementLength),
        count_(elementLength ? bytes.size() / elementLength : 0) {}
  template <std::size_t L>
  explicit TextList(std::span<const shared::FixedText<L>> items)
      : TextList({items.empty() ? nullptr : items.front().bytes.data(), items.size() * L}, L) {
    static_assert(sizeof(shared::FixedText<L>) == L);
  }

  std::size_t elementLength() const { return elementLength_; }
  int32_t count() const { return static_cast<int32_t>(count_); }
  bool has(int32_t i) const { return i >= 1 && i <= count(); }
  // Item i, counted from 1; the caller checks has(i).
  shared::Text item(int32_t i) const {
    return bytes_.subspan(static_cast<std::size_t>(i - 1) * elementLength_, elementLength_);
  }

 private:
  shared::Text bytes_;
  std::size_t elementLength_ = 0;
  std::size_t count_ = 0;
};

}  // namespace toolkit
