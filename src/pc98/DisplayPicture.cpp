#include "pc98/DisplayPicture.h"

#include "pc98/Bios.h"
#include "pc98/CharacterGenerator.h"
#include "pc98/Console.h"
#include "pc98/Display.h"
#include "pc98/Machine.h"
#include "pc98/Memory.h"
#include "pc98/Palette.h"
#include "pc98/TextCell.h"

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define MRIVIEW_COMPOSE_SSSE3 1
#endif

namespace pc98 {

namespace {

constexpr int kColumns = AddressMap::kTextColumns;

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

struct CellLayout {
  int rows;      // text rows shown
  int height;    // pixel rows per cell
  int glyphTop;  // first pixel row of the 16-row glyph
};

// The 16 rows of a cell's glyph, one byte each (the 8 pixels of the cell).
std::array<uint8_t, 16> glyphRows(const pc98::CharacterGenerator& font, uint16_t code) {
  std::array<uint8_t, 16> rows{};
  const TextCell cell = decodeTextCell(code);
  if (cell.kind == TextCell::Kind::OneByte) return font.singleByteRows(static_cast<uint8_t>(cell.code));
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

// One cell's pixel rows as drawn over the graphics: a bit set where the text's colour shows.
struct CellRows {
  std::array<uint8_t, 20> bits{};
  uint32_t colour = 0;
};
using TextRow = std::array<CellRows, kColumns>;

void cellRows(const pc98::Machine& machine, const CellLayout& layout, int row, int column, bool blinkVisible,
              bool cursorHere, CellRows& out) {
  out.bits.fill(0);
  const uint32_t cell = AddressMap::textCell(row, column);
  const auto& memory = machine.memory();
  const uint16_t code = memory.read16(AddressMap::kTextCodes + cell);
  const uint8_t effects = memory.read8(AddressMap::kTextAttributes + cell);
  const bool displayed = effects & attribute::kShown;
  const bool reverse = static_cast<bool>(effects & attribute::kReverse) != cursorHere;
  const bool underline = effects & attribute::kUnderline;
  if (!displayed && !cursorHere) return;
  const bool glyphShown = displayed && (blinkVisible || !(effects & attribute::kBlink));
  if (!reverse && !underline && (!glyphShown || code == 0x0020)) return;

  std::array<uint8_t, 16> glyph{};
  if (glyphShown) glyph = glyphRows(machine.font(), code);
  out.colour = rgbOf(effects & attribute::kRed, effects & attribute::kGreen, effects & attribute::kBlue);
  for (int y = 0; y < layout.height; ++y) {
    const int glyphRow = y - layout.glyphTop;
    uint8_t bits = glyphRow >= 0 && glyphRow < 16 ? glyph[static_cast<std::size_t>(glyphRow)] : 0;
    if (underline && y == layout.height - 1) bits = 0xFF;
    if (reverse) bits = static_cast<uint8_t>(~bits);
    out.bits[static_cast<std::size_t>(y)] = bits;
  }
}

// What one pass over the screen reads: the shown planes (null while graphics are off), their
// palette and the text rows' cells.
struct Frame {
  std::array<const uint8_t*, 4> planes{};
  bool graphicsOn = false;
  std::array<uint32_t, 16> colours{};
  CellLayout layout{};
};

inline uint64_t indicesAt(const Frame& f, int i) {
  return kSpread.table[f.planes[0][i]] | kSpread.table[f.planes[1][i]] << 1 | kSpread.table[f.planes[2][i]] << 2 |
         kSpread.table[f.planes[3][i]] << 3;
}

void composeRowsPlain(const Frame& f, const TextRow& text, int y0, ScreenPixels& rgb) {
  for (int y = y0; y < y0 + f.layout.height; ++y) {
    for (int i = 0; i < kPlaneRowBytes; ++i) {
      uint32_t* out = rgb.data() + y * kScreenWidth + 8 * i;
      if (f.graphicsOn) {
        const uint64_t indices = indicesAt(f, y * kPlaneRowBytes + i);
        for (int x = 0; x < 8; ++x) out[x] = f.colours[(indices >> (8 * x)) & 15];
      } else {
        for (int x = 0; x < 8; ++x) out[x] = 0;
      }
      const CellRows& cell = text[static_cast<std::size_t>(i)];
      const uint8_t bits = cell.bits[static_cast<std::size_t>(y - y0)];
      for (int x = 0; bits != 0 && x < 8; ++x)
        if ((bits >> (7 - x)) & 1) out[x] = cell.colour;
    }
  }
}

#if defined(MRIVIEW_COMPOSE_SSSE3)
// Sixteen pixels a step: the palette's blue, green and red bytes looked up by shuffles and
// interleaved into pixels, the text laid over them under a mask of its bits.
__attribute__((target("ssse3"))) void composeRowsSsse3(const Frame& f, const TextRow& text, int y0,
                                                       ScreenPixels& rgb) {
  alignas(16) std::array<uint8_t, 16> blue{}, green{}, red{};
  for (int c = 0; c < 16; ++c) {
    blue[static_cast<std::size_t>(c)] = static_cast<uint8_t>(f.colours[static_cast<std::size_t>(c)]);
    green[static_cast<std::size_t>(c)] = static_cast<uint8_t>(f.colours[static_cast<std::size_t>(c)] >> 8);
    red[static_cast<std::size_t>(c)] = static_cast<uint8_t>(f.colours[static_cast<std::size_t>(c)] >> 16);
  }
  const __m128i tb = _mm_load_si128(reinterpret_cast<const __m128i*>(blue.data()));
  const __m128i tg = _mm_load_si128(reinterpret_cast<const __m128i*>(green.data()));
  const __m128i tr = _mm_load_si128(reinterpret_cast<const __m128i*>(red.data()));
  const __m128i zero = _mm_setzero_si128();
  const __m128i leftBits = _mm_set_epi32(0x10, 0x20, 0x40, 0x80), rightBits = _mm_set_epi32(1, 2, 4, 8);
  const auto overlay = [&](__m128i* px, const CellRows& cell, uint8_t bits) {
    const __m128i b = _mm_set1_epi32(bits), colour = _mm_set1_epi32(static_cast<int>(cell.colour));
    const __m128i ml = _mm_cmpeq_epi32(_mm_and_si128(b, leftBits), leftBits);
    const __m128i mr = _mm_cmpeq_epi32(_mm_and_si128(b, rightBits), rightBits);
    px[0] = _mm_or_si128(_mm_andnot_si128(ml, px[0]), _mm_and_si128(ml, colour));
    px[1] = _mm_or_si128(_mm_andnot_si128(mr, px[1]), _mm_and_si128(mr, colour));
  };
  for (int y = y0; y < y0 + f.layout.height; ++y) {
    for (int i = 0; i < kPlaneRowBytes; i += 2) {
      __m128i px[4];
      if (f.graphicsOn) {
        const int at = y * kPlaneRowBytes + i;
        const __m128i idx = _mm_set_epi64x(static_cast<int64_t>(indicesAt(f, at + 1)), static_cast<int64_t>(indicesAt(f, at)));
        const __m128i b = _mm_shuffle_epi8(tb, idx), g = _mm_shuffle_epi8(tg, idx), r = _mm_shuffle_epi8(tr, idx);
        const __m128i bgLow = _mm_unpacklo_epi8(b, g), bgHigh = _mm_unpackhi_epi8(b, g);
        const __m128i rLow = _mm_unpacklo_epi8(r, zero), rHigh = _mm_unpackhi_epi8(r, zero);
        px[0] = _mm_unpacklo_epi16(bgLow, rLow);
        px[1] = _mm_unpackhi_epi16(bgLow, rLow);
        px[2] = _mm_unpacklo_epi16(bgHigh, rHigh);
        px[3] = _mm_unpackhi_epi16(bgHigh, rHigh);
      } else {
        px[0] = px[1] = px[2] = px[3] = zero;
      }
      for (int k = 0; k < 2; ++k) {
        const CellRows& cell = text[static_cast<std::size_t>(i + k)];
        const uint8_t bits = cell.bits[static_cast<std::size_t>(y - y0)];
        if (bits != 0) overlay(px + 2 * k, cell, bits);
      }
      __m128i* out = reinterpret_cast<__m128i*>(rgb.data() + y * kScreenWidth + 8 * i);
      for (int k = 0; k < 4; ++k) _mm_storeu_si128(out + k, px[k]);
    }
  }
}

bool hasSsse3() {
  static const bool kSsse3 = __builtin_cpu_supports("ssse3");
  return kSsse3;
}
#endif

}  // namespace

void composeScreen(const pc98::Machine& machine, bool blinkVisible, ScreenPixels& rgb, bool cursorShown) {
  const auto& display = machine.display();
  Frame f;
  f.graphicsOn = display.graphicsOn;
  if (f.graphicsOn) {
    f.colours = display.analog16 ? analogColours(machine.palette()) : digitalColours(machine.palette());
    for (int p = 0; p < 4; ++p) f.planes[static_cast<std::size_t>(p)] = machine.memory().plane(display.shownPage, p);
  }
  f.layout = machine.console().lines() == 20 ? CellLayout{20, 20, 2} : CellLayout{25, 16, 0};
  const int cursorCell =
      cursorShown && machine.bios().cursorVisible() ? machine.bios().cursorOffset() / 2 : -1;
  // One pass, a text row at a time: its cells' rows first, then its pixel rows whole.
  TextRow text;
  for (int row = 0; row < f.layout.rows; ++row) {
    for (int column = 0; column < kColumns; ++column)
      cellRows(machine, f.layout, row, column, blinkVisible, row * kColumns + column == cursorCell,
               text[static_cast<std::size_t>(column)]);
#if defined(MRIVIEW_COMPOSE_SSSE3)
    if (hasSsse3()) {
      composeRowsSsse3(f, text, row * f.layout.height, rgb);
      continue;
    }
#endif
    composeRowsPlain(f, text, row * f.layout.height, rgb);
  }
}

}  // namespace pc98
