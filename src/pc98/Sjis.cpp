#include "pc98/Sjis.h"

#include <algorithm>
#include <array>
#include <optional>

namespace pc98 {

namespace {

#include "Cp932Table.inc"

constexpr uint16_t kNoCharacter = 0xFFFF;
constexpr uint16_t kLeadByte = 0xFFFE;
constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

bool isSjisTrail(uint8_t byte) {
  return byte >= 0x40 && byte <= 0xFC && byte != 0x7F;
}

void appendUtf8(uint16_t cp, std::string& out) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | cp >> 6);
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | cp >> 12);
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

// The code point of the pair lead, trail, or kNoCharacter.
uint16_t pairCodePoint(uint8_t lead, uint8_t trail) {
  const auto row = std::lower_bound(kCp932Leads.begin(), kCp932Leads.end(), lead);
  if (row == kCp932Leads.end() || *row != lead) return kNoCharacter;
  return kCp932Pairs[static_cast<size_t>(row - kCp932Leads.begin()) * 256 + trail];
}

enum class Utf8Read { Character, Malformed, CutShort };

// Reads one UTF-8 character from the front of `in` into cp and length, as a strict decoder
// does: no overlong forms, no surrogates, nothing past U+10FFFF.
Utf8Read readUtf8(std::string_view in, uint32_t& cp, size_t& length) {
  const auto byte = [&](size_t i) { return static_cast<uint8_t>(in[i]); };
  const uint8_t first = byte(0);
  if (first < 0x80) {
    cp = first;
    length = 1;
    return Utf8Read::Character;
  }
  uint8_t low = 0x80, high = 0xBF;  // the range of the second byte
  if (first >= 0xC2 && first <= 0xDF) {
    length = 2;
  } else if (first >= 0xE0 && first <= 0xEF) {
    length = 3;
    if (first == 0xE0) low = 0xA0;
    if (first == 0xED) high = 0x9F;
  } else if (first >= 0xF0 && first <= 0xF4) {
    length = 4;
    if (first == 0xF0) low = 0x90;
    if (first == 0xF4) high = 0x8F;
  } else {
    return Utf8Read::Malformed;
  }
  cp = first & (0x7F >> length);
  for (size_t i = 1; i < length; ++i) {
    if (i == in.size()) return Utf8Read::CutShort;
    const uint8_t next = byte(i);
    if (next < (i == 1 ? low : 0x80) || next > (i == 1 ? high : 0xBF)) return Utf8Read::Malformed;
    cp = cp << 6 | (next & 0x3F);
  }
  return Utf8Read::Character;
}

// The Shift-JIS form of a code point (a one-byte form below 100h), if CP932 has one.
std::optional<uint16_t> sjisOf(uint32_t cp) {
  if (cp > 0xFFFF) return std::nullopt;
  const auto it = std::lower_bound(kCp932Encode.begin(), kCp932Encode.end(), cp << 16);
  if (it == kCp932Encode.end() || *it >> 16 != cp) return std::nullopt;
  return static_cast<uint16_t>(*it & 0xFFFF);
}

// Drops the character that could not be converted: its first byte and the continuation bytes
// that follow it.
void skipUtf8Character(std::string_view& in) {
  size_t length = 1;
  while (length < 4 && length < in.size() && (static_cast<uint8_t>(in[length]) & 0xC0) == 0x80) {
    ++length;
  }
  in.remove_prefix(length);
}

}  // namespace

uint16_t sjisToJis(uint16_t sjis) {
  int lead = sjis >> 8;
  int trail = sjis & 0xFF;
  if (lead >= 0xF0) return sjis;
  lead -= lead < 0xA0 ? 0x70 : 0xB0;
  if (trail >= 0x80) trail -= 1;
  lead *= 2;
  if (trail >= 0x9E) {
    trail -= 0x5E;
  } else {
    lead -= 1;
  }
  trail -= 0x1F;
  return static_cast<uint16_t>(((lead & 0xFF) << 8) | (trail & 0xFF));
}

uint16_t jisToSjis(uint16_t jis) {
  const int row = jis >> 8;
  const int cell = jis & 0xFF;
  if (row < 0x21 || row > 0x7E || cell < 0x21 || cell > 0x7E) return jis;
  const int lead = ((row + 1) >> 1) + (row <= 0x5E ? 0x70 : 0xB0);
  int trail;
  if (row & 1) {
    trail = cell + 0x1F + (cell >= 0x60 ? 1 : 0);
  } else {
    trail = cell + 0x7E;
  }
  return static_cast<uint16_t>((lead << 8) | trail);
}

std::string sjisToUtf8(std::string_view sjis) {
  std::string out;
  while (!sjis.empty()) {
    const auto first = static_cast<uint8_t>(sjis[0]);
    uint16_t cp = kCp932Single[first];
    size_t length = 1;
    if (cp == kLeadByte && sjis.size() >= 2) {
      const auto second = static_cast<uint8_t>(sjis[1]);
      cp = pairCodePoint(first, second);
      // A pair of the right shape without a character goes whole; a lead byte cut short or
      // followed by what cannot trail goes alone.
      length = cp != kNoCharacter || (isSjisLead(first) && isSjisTrail(second)) ? 2 : 1;
    }
    if (cp == kNoCharacter || cp == kLeadByte)
      out += kReplacement;
    else
      appendUtf8(cp, out);
    sjis.remove_prefix(length);
  }
  return out;
}

std::string utf8ToSjis(std::string_view utf8, bool* lossy) {
  std::string out;
  if (lossy) *lossy = false;
  while (!utf8.empty()) {
    uint32_t cp = 0;
    size_t length = 0;
    const Utf8Read read = readUtf8(utf8, cp, length);
    // Tag characters (language tags, flag sequences) carry nothing to show and are left out, as
    // the C library's converters leave them out.
    if (read == Utf8Read::Character && cp >= 0xE0000 && cp <= 0xE007F) {
      utf8.remove_prefix(length);
      continue;
    }
    const auto sjis = read == Utf8Read::Character ? sjisOf(cp) : std::nullopt;
    if (sjis) {
      if (*sjis > 0xFF) out += static_cast<char>(*sjis >> 8);
      out += static_cast<char>(*sjis & 0xFF);
      utf8.remove_prefix(length);
      continue;
    }
    out += '?';
    if (lossy) *lossy = true;
    if (read == Utf8Read::CutShort) break;
    skipUtf8Character(utf8);
  }
  return out;
}

}  // namespace pc98
