#include "pc98/DisplayPicture.h"

#include "pc98/Machine.h"
#include "pc98/TextCell.h"

namespace pc98 {

namespace {

constexpr int kColumns = Memory::kTextColumns;

// Byte b spread over eight bytes, pixel 0 (bit 7) in the lowest: planes decode 8 pixels at once.
struct BitSpread {
  std::array<uint64_t, 256> table{};
  constexpr BitSpread() {
    for (int b = 0; b < 256; ++b)
      for (int x = 0; x < 8; ++x)
        if ((b >> (7 - x)) & 1) table[b] |= uint64_t{1} << (8 * x);
  }
};
constexpr BitSpread kSpread;

uint32_t rgbOf(bool red, bool green, bool blue) {
  return (red ? 0xFF0000u : 0) | (green ? 0x00FF00u : 0) | (blue ? 0x0000FFu : 0);
}

std::array<uint32_t, 16> analogColours(const PaletteState& palette) {
  std::array<uint32_t, 16> colours{};
  for (int i = 0; i < 16; ++i) {
    const auto& e = palette.analog[i];
    colours[i] = (17u * (e.r & 15) << 16) | (17u * (e.g & 15) << 8) | 17u * (e.b & 15);
  }
  return colours;
}

// The 8-colour mode: ports A8h, AAh, ACh, AEh each hold a pair of 3-bit GRB entries, the first
// colour in the high nibble: (3, 7), (1, 5), (2, 6), (0, 4). The intensity plane is not shown.
std::array<uint32_t, 16> digitalColours(const PaletteState& palette) {
  constexpr std::array<int, 4> kFirstColour{3, 1, 2, 0};
  std::array<uint32_t, 16> colours{};
  for (int port = 0; port < 4; ++port) {
    const uint8_t pair = palette.digital[port];
    for (int half = 0; half < 2; ++half) {
      const int grb = (half == 0 ? pair >> 4 : pair) & 7;
      const uint32_t rgb = rgbOf(grb & 2, grb & 4, grb & 1);
      const int colour = kFirstColour[port] + 4 * half;
      colours[colour] = colours[colour + 8] = rgb;
    }
  }
  return colours;
}

void composeGraphics(const pc98::Machine& machine, ScreenPixels& rgb) {
  const auto& display = machine.display();
  if (!display.graphicsOn) {
    rgb.fill(0);
    return;
  }
  const auto colours =
      display.analog16 ? analogColours(machine.palette()) : digitalColours(machine.palette());
  std::array<const uint8_t*, 4> planes{};
  for (int p = 0; p < 4; ++p) planes[p] = machine.memory().plane(display.shownPage, p);
  for (int i = 0; i < kScreenHeight * kPlaneRowBytes; ++i) {
    const uint64_t indices = kSpread.table[planes[0][i]] | kSpread.table[planes[1][i]] << 1 |
                             kSpread.table[planes[2][i]] << 2 | kSpread.table[planes[3][i]] << 3;
    uint32_t* out = rgb.data() + 8 * i;
    for (int x = 0; x < 8; ++x) out[x] = colours[(indices >> (8 * x)) & 15];
  }
}

struct CellLayout {
  int rows;      // text rows shown
  int height;    // pixel rows per cell
  int glyphTop;  // first pixel row of the 16-row glyph
};

// The 16 rows of a cell's glyph, one byte each (the 8 pixels of the cell).
std::array<uint8_t, 16> glyphRows(const pc98::CharacterGenerator& font, uint16_t code) {
  std::array<uint8_t, 16> rows{};
  const TextCell cell = decodeTextCell(code);
  if (cell.kind == TextCell::Kind::OneByte) {
    const pc98::Glyph g = font.pattern(static_cast<uint16_t>(0x8000 | cell.code));
    for (int r = 0; r < 16; ++r) rows[r] = g.bits[r];
    return rows;
  }
  const bool right = cell.kind == TextCell::Kind::RightHalf;
  const pc98::Glyph g = font.pattern(cell.code);
  if (g.widthUnits < 2) {
    if (!right)
      for (int r = 0; r < 16; ++r) rows[r] = g.bits[r];
    return rows;
  }
  for (int r = 0; r < 16; ++r) rows[r] = g.bits[2 * r + (right ? 1 : 0)];
  return rows;
}

void composeCell(const pc98::Machine& machine, const CellLayout& layout, int row, int column,
                 bool blinkVisible, bool cursorHere, ScreenPixels& rgb) {
  const uint32_t cell = Memory::textCell(row, column);
  const auto& memory = machine.memory();
  const uint16_t code = memory.read16(Memory::kTextCodes + cell);
  const uint8_t effects = memory.read8(Memory::kTextAttributes + cell);
  const bool displayed = effects & attribute::kShown;
  const bool reverse = static_cast<bool>(effects & attribute::kReverse) != cursorHere;
  const bool underline = effects & attribute::kUnderline;
  if (!displayed && !cursorHere) return;
  const bool glyphShown = displayed && (blinkVisible || !(effects & attribute::kBlink));
  if (!reverse && !underline && (!glyphShown || code == 0x0020)) return;

  std::array<uint8_t, 16> glyph{};
  if (glyphShown) glyph = glyphRows(machine.font(), code);
  const uint32_t colour =
      rgbOf(effects & attribute::kRed, effects & attribute::kGreen, effects & attribute::kBlue);
  for (int y = 0; y < layout.height; ++y) {
    const int glyphRow = y - layout.glyphTop;
    uint8_t bits = glyphRow >= 0 && glyphRow < 16 ? glyph[glyphRow] : 0;
    if (underline && y == layout.height - 1) bits = 0xFF;
    if (reverse) bits = static_cast<uint8_t>(~bits);
    if (!bits) continue;
    uint32_t* out = rgb.data() + (row * layout.height + y) * kScreenWidth + column * 8;
    for (int x = 0; x < 8; ++x)
      if ((bits >> (7 - x)) & 1) out[x] = colour;
  }
}

}  // namespace

void composeScreen(const pc98::Machine& machine, bool blinkVisible, ScreenPixels& rgb, bool cursorShown) {
  composeGraphics(machine, rgb);
  const CellLayout layout = machine.console().lines() == 20 ? CellLayout{20, 20, 2} : CellLayout{25, 16, 0};
  const int cursorCell =
      cursorShown && machine.bios().cursorVisible() ? machine.bios().cursorOffset() / 2 : -1;
  for (int row = 0; row < layout.rows; ++row)
    for (int column = 0; column < kColumns; ++column)
      composeCell(machine, layout, row, column, blinkVisible, row * kColumns + column == cursorCell, rgb);
}

}  // namespace pc98
