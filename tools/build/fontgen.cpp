// Converts GNU Unifont's hex glyphs (Japanese variant) and an 8 × 8 console font into the
// character generator's tables.
//
//   fontgen unifont_jp.hex Uni2-VGA8.psf.gz FontData.inc
//
// The half-width (ANK) set follows the PC-98's: JIS X 0201 Roman (yen sign at 5Ch, overline at
// 7Eh), half-width katakana at A1h–DFh, arrows at 1Ch–1Fh and block and line graphics at 80h–9Fh
// and E0h–FFh, taken from Unifont's block, box-drawing and symbol glyphs. The few half-width
// kanji among them are Unifont's full-width glyphs squeezed to half width (columns ORed in pairs).
// The 8 × 8 set is the console font's glyph of the same code point (a PSF 1 font with its Unicode
// table, gzip-compressed or not); where it has none (half-width katakana, some block graphics),
// the 8 × 16 glyph with its rows ORed in pairs. Full-width glyphs are addressed by JIS
// code through CP932, so NEC's row 13 and the IBM extensions of rows 79h–7Ch are included.
#include <iconv.h>
#include <zlib.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "pc98/Sjis.h"

namespace {

struct SourceGlyph {
  int width = 0;  // 0 when the font has no glyph
  std::array<uint8_t, 32> bits{};
};

using SourceFont = std::vector<SourceGlyph>;  // indexed by code point, BMP only
using HalfGlyph = std::array<uint8_t, 16>;
using SmallGlyph = std::array<uint8_t, 8>;
using SmallFont = std::map<uint16_t, SmallGlyph>;  // by code point
using FullGlyph = std::array<uint8_t, 32>;

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

bool parseLine(const std::string& line, SourceFont& font) {
  const size_t colon = line.find(':');
  if (colon == std::string::npos) return line.empty();
  if (colon == 0 || colon > 6) return false;
  unsigned long codePoint = 0;
  for (size_t i = 0; i < colon; ++i) {
    const int digit = hexDigit(line[i]);
    if (digit < 0) return false;
    codePoint = codePoint * 16 + static_cast<unsigned>(digit);
  }
  const std::string digits = line.substr(colon + 1);
  if (digits.size() != 32 && digits.size() != 64) return false;
  if (codePoint >= font.size()) return true;
  SourceGlyph& glyph = font[codePoint];
  glyph.width = digits.size() == 32 ? 8 : 16;
  for (size_t i = 0; i < digits.size() / 2; ++i) {
    const int high = hexDigit(digits[2 * i]);
    const int low = hexDigit(digits[2 * i + 1]);
    if (high < 0 || low < 0) return false;
    glyph.bits[i] = static_cast<uint8_t>(high * 16 + low);
  }
  return true;
}

bool readFont(const char* path, SourceFont& font) {
  std::ifstream in(path);
  if (!in) {
    std::cerr << "fontgen: cannot open " << path << "\n";
    return false;
  }
  font.assign(0x10000, {});
  std::string line;
  int lineNumber = 0;
  while (std::getline(in, line)) {
    ++lineNumber;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!parseLine(line, font)) {
      std::cerr << "fontgen: " << path << ":" << lineNumber << ": not a hex glyph\n";
      return false;
    }
  }
  return true;
}

bool readBytes(const char* path, std::vector<uint8_t>& bytes) {
  gzFile file = gzopen(path, "rb");
  if (!file) return false;
  std::array<uint8_t, 4096> chunk{};
  int n = 0;
  while ((n = gzread(file, chunk.data(), chunk.size())) > 0)
    bytes.insert(bytes.end(), chunk.begin(), chunk.begin() + n);
  const bool ok = n == 0;
  gzclose(file);
  return ok;
}

// PSF 1: magic 36h 04h, the mode (bit 0: 512 glyphs, bit 1: a Unicode table follows) and the
// glyph height; then the glyphs, then per glyph its code points (16-bit, little-endian), FFFEh
// starting sequences that are skipped, FFFFh ending the glyph's list.
bool readSmallFont(const char* path, SmallFont& font) {
  std::vector<uint8_t> bytes;
  if (!readBytes(path, bytes)) {
    std::cerr << "fontgen: cannot read " << path << "\n";
    return false;
  }
  if (bytes.size() < 4 || bytes[0] != 0x36 || bytes[1] != 0x04 || !(bytes[2] & 0x02) || bytes[3] != 8) {
    std::cerr << "fontgen: " << path << " is not an 8 × 8 PSF 1 font with a Unicode table\n";
    return false;
  }
  const size_t glyphs = bytes[2] & 0x01 ? 512 : 256;
  size_t at = 4 + 8 * glyphs;
  for (size_t glyph = 0; glyph < glyphs; ++glyph) {
    bool sequence = false;
    for (;;) {
      if (at + 2 > bytes.size()) {
        std::cerr << "fontgen: " << path << ": the Unicode table ends early\n";
        return false;
      }
      const uint16_t value = static_cast<uint16_t>(bytes[at] | bytes[at + 1] << 8);
      at += 2;
      if (value == 0xFFFF) break;
      if (value == 0xFFFE) sequence = true;
      if (sequence || font.count(value)) continue;
      SmallGlyph& rows = font[value];
      std::copy_n(bytes.begin() + static_cast<std::ptrdiff_t>(4 + 8 * glyph), 8, rows.begin());
    }
  }
  return true;
}

// A full-width glyph squeezed to 8 columns, or a half-width glyph as it is.
HalfGlyph halfWidth(const SourceGlyph& glyph) {
  HalfGlyph out{};
  for (int row = 0; row < 16; ++row) {
    if (glyph.width == 8) {
      out[row] = glyph.bits[row];
      continue;
    }
    const unsigned wide = (glyph.bits[2 * row] << 8) | glyph.bits[2 * row + 1];
    for (int column = 0; column < 8; ++column) {
      if ((wide >> (14 - 2 * column)) & 3) out[row] |= static_cast<uint8_t>(0x80 >> column);
    }
  }
  return out;
}

// A half-width glyph is centred in the full-width cell.
FullGlyph fullWidth(const SourceGlyph& glyph) {
  if (glyph.width == 16) return glyph.bits;
  FullGlyph out{};
  for (int row = 0; row < 16; ++row) {
    const unsigned centred = glyph.bits[row] << 4;
    out[2 * row] = static_cast<uint8_t>(centred >> 8);
    out[2 * row + 1] = static_cast<uint8_t>(centred);
  }
  return out;
}

// Code point shown by each half-width code; 0 leaves the code blank.
std::array<uint16_t, 256> ankCodePoints() {
  std::array<uint16_t, 256> map{};
  map[0x1C] = 0x2192;  // arrows right, left, up, down
  map[0x1D] = 0x2190;
  map[0x1E] = 0x2191;
  map[0x1F] = 0x2193;
  for (int n = 0x20; n < 0x7F; ++n) map[n] = static_cast<uint16_t>(n);
  map[0x5C] = 0x00A5;
  map[0x7E] = 0x203E;
  for (int n = 0xA1; n <= 0xDF; ++n) map[n] = static_cast<uint16_t>(0xFF61 + n - 0xA1);
  static constexpr std::array<uint16_t, 32> kGraphics80{
      0x0000, 0x2581, 0x2582, 0x2583, 0x2584, 0x2585, 0x2586, 0x2587,  // lower eighths
      0x2588, 0x2589, 0x258A, 0x258B, 0x258C, 0x258D, 0x258E, 0x258F,  // left eighths
      0x253C, 0x2534, 0x252C, 0x2524, 0x251C, 0x2594, 0x2500, 0x2502,  // lines
      0x2595, 0x250C, 0x2510, 0x2514, 0x2518, 0x256D, 0x256E, 0x2570};
  static constexpr std::array<uint16_t, 32> kGraphicsE0{
      0x256F, 0x2550, 0x255E, 0x256A, 0x2561, 0x25E2, 0x25E3, 0x25E5,  // double lines, corners
      0x25E4, 0x2660, 0x2665, 0x2666, 0x2663, 0x25CF, 0x25CB, 0x2571,  // suits, circles
      0x2572, 0x2573, 0x5186, 0x5E74, 0x6708, 0x65E5, 0x6642, 0x5206,  // diagonals, units
      0x79D2, 0x2598, 0x259D, 0x2596, 0x005C, 0x2597, 0x0000, 0x0000};
  for (int i = 0; i < 32; ++i) {
    map[0x80 + i] = kGraphics80[i];
    map[0xE0 + i] = kGraphicsE0[i];
  }
  return map;
}

std::array<HalfGlyph, 256> ankGlyphs(const SourceFont& font) {
  const std::array<uint16_t, 256> map = ankCodePoints();
  std::array<HalfGlyph, 256> glyphs{};
  for (int n = 0; n < 256; ++n) {
    if (map[n] != 0 && font[map[n]].width != 0) glyphs[n] = halfWidth(font[map[n]]);
  }
  return glyphs;
}

uint64_t pack(const uint8_t* bytes) {
  uint64_t word = 0;
  for (int i = 0; i < 8; ++i) word = (word << 8) | bytes[i];
  return word;
}

void writeWord(std::ostream& out, uint64_t word) {
  if (word == 0) {
    out << '0';
  } else {
    out << "0x" << std::hex << word << std::dec;
  }
}

void writeWords(std::ostream& out, const uint8_t* bytes, int count) {
  out << '{';
  for (int i = 0; i < count; ++i) {
    if (i) out << ',';
    writeWord(out, pack(bytes + 8 * i));
  }
  out << '}';
}

HalfGlyph specialGlyph(int index, const std::array<HalfGlyph, 256>& ank, const SourceFont& font) {
  if (index == 0) return ank[0x7C];
  if (index == 1) return halfWidth(font[0x7E]);  // the ASCII tilde, not the overline
  const int code = index < 34 ? 0x80 + index - 2 : 0xE0 + index - 34;
  return ank[code];
}

// The console font's glyph of the code's code point, else the 16-row glyph with rows ORed in pairs.
SmallGlyph smallGlyph(uint16_t codePoint, const HalfGlyph& tall, const SmallFont& small) {
  if (const auto found = small.find(codePoint); codePoint != 0 && found != small.end()) return found->second;
  SmallGlyph paired{};
  for (int row = 0; row < 8; ++row) paired[row] = static_cast<uint8_t>(tall[2 * row] | tall[2 * row + 1]);
  return paired;
}

void writeHalfWidth(std::ostream& out, const SourceFont& font, const SmallFont& small) {
  const std::array<HalfGlyph, 256> ank = ankGlyphs(font);
  const std::array<uint16_t, 256> codePoints = ankCodePoints();
  out << "constexpr uint64_t kAnk16[256][2] = {\n";
  for (const HalfGlyph& glyph : ank) {
    writeWords(out, glyph.data(), 2);
    out << ",\n";
  }
  out << "};\nconstexpr uint64_t kAnk8[256] = {\n";
  for (int n = 0; n < 256; ++n) {
    writeWord(out, pack(smallGlyph(codePoints[n], ank[n], small).data()));
    out << ",\n";
  }
  out << "};\nconstexpr uint64_t kSpecial[66][2] = {\n";
  for (int i = 0; i < 66; ++i) {
    writeWords(out, specialGlyph(i, ank, font).data(), 2);
    out << ",\n";
  }
  out << "};\n";
}

// The code point of a JIS X 0208 code through CP932; 0 when it has none.
uint16_t jisCodePoint(iconv_t cd, uint16_t jis) {
  const uint16_t sjis = pc98::jisToSjis(jis);
  std::array<char, 2> in{static_cast<char>(sjis >> 8), static_cast<char>(sjis)};
  std::array<unsigned char, 8> out{};
  char* src = in.data();
  size_t srcLeft = in.size();
  char* dst = reinterpret_cast<char*>(out.data());
  size_t dstLeft = out.size();
  iconv(cd, nullptr, nullptr, nullptr, nullptr);
  if (iconv(cd, &src, &srcLeft, &dst, &dstLeft) == static_cast<size_t>(-1)) return 0;
  if (out.size() - dstLeft != 4 || out[2] != 0 || out[3] != 0) return 0;
  return static_cast<uint16_t>(out[0] | (out[1] << 8));
}

bool writeFullWidth(std::ostream& out, const SourceFont& font) {
  iconv_t cd = iconv_open("UTF-32LE", "CP932");
  if (cd == reinterpret_cast<iconv_t>(-1)) {
    std::cerr << "fontgen: the C library has no CP932 converter\n";
    return false;
  }
  int found = 0;
  out << "// JIS rows and cells 21h-7Eh, row-major.\nconstexpr uint64_t kKanji[94 * 94][4] = {\n";
  for (int row = 0x21; row <= 0x7E; ++row) {
    for (int cell = 0x21; cell <= 0x7E; ++cell) {
      const uint16_t codePoint = jisCodePoint(cd, static_cast<uint16_t>(row << 8 | cell));
      FullGlyph glyph{};
      if (codePoint != 0 && font[codePoint].width != 0) {
        glyph = fullWidth(font[codePoint]);
        ++found;
      }
      writeWords(out, glyph.data(), 4);
      out << (cell % 8 == 0 ? ",\n" : ",");
    }
    out << '\n';
  }
  out << "};\n";
  iconv_close(cd);
  if (found < 6000) {
    std::cerr << "fontgen: only " << found << " JIS glyphs found; is this a Japanese Unifont?\n";
    return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::cerr << "usage: fontgen UNIFONT_HEX VGA8_PSF OUTPUT_INC\n";
    return 2;
  }
  SourceFont font;
  if (!readFont(argv[1], font)) return 1;
  SmallFont small;
  if (!readSmallFont(argv[2], small)) return 1;
  std::ostringstream out;
  out << "// Generated by fontgen from " << argv[1] << " and " << argv[2] << "; do not edit.\n"
      << "// Glyph rows top to bottom, packed eight bytes to a word, first byte highest.\n";
  writeHalfWidth(out, font, small);
  if (!writeFullWidth(out, font)) return 1;
  const std::string output = argv[3];
  const std::string tmp = output + ".tmp";
  {
    std::ofstream file(tmp, std::ios::binary);
    file << out.str();
    if (!file.flush()) {
      std::cerr << "fontgen: cannot write " << tmp << "\n";
      return 1;
    }
  }
  if (std::rename(tmp.c_str(), output.c_str()) != 0) {
    std::cerr << "fontgen: cannot rename " << tmp << " to " << output << "\n";
    return 1;
  }
  return 0;
}
