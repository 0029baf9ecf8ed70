// The five colour tables: a grey scale and four fixed colour scales, loaded into the palette.
#include <array>

#include "graphics/Interface.h"
#include "viewer/Viewer.h"

namespace viewer {

namespace {

struct Rgb {
  uint8_t red, green, blue;
};
using PaletteTable = std::array<Rgb, 16>;

constexpr int32_t kTables = 5;

// Tables 2–5; table 1 is computed.
constexpr std::array<PaletteTable, kTables - 1> kFixedTables{{
    // Blues, greens, yellow-greens, then reds falling in brightness.
    {{{0, 0, 0},
      {0, 0, 7},
      {0, 0, 9},
      {0, 0, 12},
      {0, 0, 15},
      {0, 7, 0},
      {0, 9, 0},
      {0, 10, 0},
      {0, 12, 0},
      {2, 15, 0},
      {10, 15, 0},
      {15, 0, 0},
      {12, 0, 0},
      {10, 0, 0},
      {7, 0, 0},
      {15, 15, 15}}},
    // Black through red, orange and yellow to white.
    {{{0, 0, 0},
      {4, 0, 0},
      {6, 0, 0},
      {8, 0, 0},
      {10, 0, 0},
      {12, 1, 0},
      {14, 2, 0},
      {15, 4, 0},
      {15, 6, 0},
      {15, 8, 0},
      {15, 10, 0},
      {15, 12, 0},
      {15, 13, 6},
      {15, 14, 8},
      {15, 15, 11},
      {15, 15, 15}}},
    // Black through greens and yellow-greens to white.
    {{{0, 0, 0},
      {0, 3, 0},
      {0, 4, 0},
      {0, 5, 0},
      {0, 6, 0},
      {0, 7, 0},
      {1, 8, 0},
      {2, 10, 0},
      {4, 12, 0},
      {6, 13, 0},
      {7, 14, 0},
      {8, 15, 0},
      {11, 15, 3},
      {13, 15, 6},
      {15, 15, 10},
      {15, 15, 15}}},
    // Black through blues and cyans to white.
    {{{0, 0, 0},
      {0, 0, 6},
      {0, 0, 8},
      {0, 0, 10},
      {0, 1, 12},
      {0, 2, 14},
      {0, 4, 15},
      {0, 6, 15},
      {0, 8, 15},
      {0, 10, 15},
      {2, 11, 15},
      {3, 13, 15},
      {5, 15, 15},
      {9, 15, 15},
      {12, 15, 15},
      {15, 15, 15}}},
}};

}  // namespace

void Viewer::LOAD_COLOR_TABLE(int32_t number) {
  if (number < 1 || number > kTables) return;
  for (int32_t i = 0; i < 16; ++i) {
    if (number == 1) {
      graphics_.GR_PALETTE(i, i, i, i);
      continue;
    }
    const Rgb& c = kFixedTables[static_cast<std::size_t>(number - 2)][static_cast<std::size_t>(i)];
    graphics_.GR_PALETTE(i, c.red, c.green, c.blue);
  }
}

void Viewer::NEXT_COLOR_TABLE() {
  int32_t& number = state_.colorTableNumber;
  number = number + 1;
  if (number > kTables) number = 1;
  LOAD_COLOR_TABLE(number);
}

}  // namespace viewer
