#pragma once
// Texts are fixed-length, blank-padded Shift-JIS byte strings that travel with their length; no
// routine looks for a terminator.
#include <algorithm>
#include <array>
#include <cstdint>
#include <span>
#include <string_view>

#include "shared/SjisText.h"

namespace shared {

using Text = std::span<const uint8_t>;   // an input text: pointer + declared length
using MutableText = std::span<uint8_t>;  // an in/out text

inline Text textOf(std::string_view s) {
  return {reinterpret_cast<const uint8_t*>(s.data()), s.size()};
}
inline Text textOf(const SjisText& s) {
  return {reinterpret_cast<const uint8_t*>(s.bytes), static_cast<std::size_t>(s.length)};
}

// An owning text of N bytes, blank-padded.
template <std::size_t N>
struct FixedText {
  std::array<uint8_t, N> bytes;

  FixedText() { bytes.fill(' '); }
  explicit FixedText(std::string_view s) { assign(s); }
  void assign(std::string_view s) {
    bytes.fill(' ');
    std::copy_n(s.begin(), std::min(s.size(), N), bytes.begin());
  }
  Text view() const { return {bytes.data(), N}; }
  MutableText span() { return {bytes.data(), N}; }
  std::string_view str() const { return {reinterpret_cast<const char*>(bytes.data()), N}; }
  static constexpr std::size_t size() { return N; }
};

}  // namespace shared
