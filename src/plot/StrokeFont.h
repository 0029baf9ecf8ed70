#pragma once
// The vector font of the plot routines: characters 0x20–0x7E as stroke lists on a 9 × 13 grid.
// Each word is ±(100·x + y), x 0–8, y 0–12: negative moves there with the pen up, positive draws
// there; 999 ends the character. The advance is the 9-unit cell.
#include <array>
#include <cstdint>
#include <span>

namespace plot {

class StrokeFont {
 public:
  static constexpr int16_t kEnd = 999;
  static constexpr int32_t kCellUnits = 9;
  static constexpr uint8_t kFirstCode = 0x20;
  static constexpr std::size_t kCharacters = 95;
  static constexpr std::size_t kWordCount = 694;

  struct Point {
    int32_t x, y;
    bool draw;
  };
  static Point decode(int16_t word) {
    const int32_t v = word < 0 ? -word : word;
    return {v / 100, v % 100, word > 0};
  }

  static std::span<const int16_t> words() { return kWords; }
  // 1-based first word of each character, by code − 0x20.
  static const std::array<int16_t, kCharacters>& index() { return kIndex; }
  // One character's words through its 999; codes outside 0x21–0x7E give the blank's.
  static std::span<const int16_t> character(uint8_t code);

 private:
  static const std::array<int16_t, kWordCount> kWords;
  static const std::array<int16_t, kCharacters> kIndex;
};

}  // namespace plot
