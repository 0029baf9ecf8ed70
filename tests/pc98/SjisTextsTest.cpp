#include <gtest/gtest.h>
#include <iconv.h>

#include <cerrno>
#include <string>

#include "pc98/Sjis.h"

namespace {

std::string fromU8(std::u8string_view s) {
  return {reinterpret_cast<const char*>(s.data()), s.size()};
}

std::string pair(uint16_t code) {
  return {static_cast<char>(code >> 8), static_cast<char>(code & 0xFF)};
}

TEST(Sjis, LeadBytes) {
  for (int b = 0; b < 256; ++b) {
    const bool lead = (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
    EXPECT_EQ(pc98::isSjisLead(static_cast<uint8_t>(b)), lead) << b;
  }
}

TEST(Sjis, KnownCodes) {
  struct Case {
    uint16_t sjis, jis;
  };
  const Case cases[] = {
      {0x8140, 0x2121}, {0x82A0, 0x2422}, {0x8ABF, 0x3441}, {0x889F, 0x3021},
      {0x9FFC, 0x5E7E}, {0xE040, 0x5F21}, {0xEAA4, 0x7426}, {0xEFFC, 0x7E7E},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(pc98::sjisToJis(c.sjis), c.jis) << std::hex << c.sjis;
    EXPECT_EQ(pc98::jisToSjis(c.jis), c.sjis) << std::hex << c.jis;
  }
}

TEST(Sjis, UserAreaLeadBytesPassUnchanged) {
  for (uint16_t code : {0xF040, 0xF09F, 0xFCFC}) EXPECT_EQ(pc98::sjisToJis(code), code);
  for (uint16_t code : {0x2000, 0x217F, 0x7F21, 0x0041}) EXPECT_EQ(pc98::jisToSjis(code), code);
}

TEST(Sjis, RoundTripsOverTheWholeRange) {
  for (int row = 0x21; row <= 0x7E; ++row) {
    for (int cell = 0x21; cell <= 0x7E; ++cell) {
      const uint16_t jis = static_cast<uint16_t>(row << 8 | cell);
      const uint16_t sjis = pc98::jisToSjis(jis);
      ASSERT_TRUE(pc98::isSjisLead(static_cast<uint8_t>(sjis >> 8))) << std::hex << jis;
      ASSERT_EQ(pc98::sjisToJis(sjis), jis) << std::hex << jis;
    }
  }
  for (int lead = 0x81; lead <= 0xEF; ++lead) {
    if (!pc98::isSjisLead(static_cast<uint8_t>(lead))) continue;
    for (int trail = 0x40; trail <= 0xFC; ++trail) {
      if (trail == 0x7F) continue;
      const uint16_t sjis = static_cast<uint16_t>(lead << 8 | trail);
      ASSERT_EQ(pc98::jisToSjis(pc98::sjisToJis(sjis)), sjis) << std::hex << sjis;
    }
  }
}

// The C library's EUC-JP converter is an independent source of the JIS codes.
TEST(Sjis, AgreesWithTheCLibraryOnJisX0208) {
  iconv_t toEuc = iconv_open("EUC-JP", "SHIFT_JIS");
  ASSERT_NE(toEuc, reinterpret_cast<iconv_t>(-1));
  int compared = 0;
  for (int row = 0x21; row <= 0x7E; ++row) {
    for (int cell = 0x21; cell <= 0x7E; ++cell) {
      const uint16_t jis = static_cast<uint16_t>(row << 8 | cell);
      std::string in = pair(pc98::jisToSjis(jis));
      char out[8];
      char* src = in.data();
      size_t srcLeft = in.size();
      char* dst = out;
      size_t dstLeft = sizeof out;
      iconv(toEuc, nullptr, nullptr, nullptr, nullptr);
      if (iconv(toEuc, &src, &srcLeft, &dst, &dstLeft) == static_cast<size_t>(-1)) continue;
      ASSERT_EQ(sizeof out - dstLeft, 2u);
      EXPECT_EQ((static_cast<uint8_t>(out[0]) << 8 | static_cast<uint8_t>(out[1])), jis | 0x8080);
      ++compared;
    }
  }
  iconv_close(toEuc);
  EXPECT_GE(compared, 6879);
}

// What the C library's own CP932 converter makes of `in`, with the same marks for what it
// cannot convert: the machine's tables must give exactly this.
std::string throughCLibrary(const char* to, const char* from, std::string_view in, const std::string& mark) {
  iconv_t cd = iconv_open(to, from);
  std::string out;
  while (!in.empty()) {
    char buffer[64];
    char* src = const_cast<char*>(in.data());
    size_t srcLeft = in.size();
    char* dst = buffer;
    size_t dstLeft = sizeof buffer;
    const bool failed = iconv(cd, &src, &srcLeft, &dst, &dstLeft) == static_cast<size_t>(-1);
    const int error = errno;
    out.append(buffer, sizeof buffer - dstLeft);
    in.remove_prefix(in.size() - srcLeft);
    if (!failed || error == E2BIG) continue;
    out += mark;
    if (error == EINVAL && mark == "?") break;
    in.remove_prefix(1);
    while (mark == "?" && !in.empty() && (static_cast<uint8_t>(in[0]) & 0xC0) == 0x80) in.remove_prefix(1);
    if (mark != "?" && error == EILSEQ && srcLeft >= 2 && pc98::isSjisLead(static_cast<uint8_t>(src[0])) &&
        static_cast<uint8_t>(src[1]) >= 0x40 && static_cast<uint8_t>(src[1]) <= 0xFC && src[1] != 0x7F)
      in.remove_prefix(1);
  }
  iconv_close(cd);
  return out;
}

TEST(Sjis, AgreesWithTheCLibrarysCp932) {
  const std::string replacement = "\xEF\xBF\xBD";
  for (int lead = 0; lead < 256; ++lead) {
    std::string row;
    for (int trail = 0; trail < 256; ++trail) row += {static_cast<char>(lead), static_cast<char>(trail), ' '};
    ASSERT_EQ(pc98::sjisToUtf8(row), throughCLibrary("UTF-8", "CP932", row, replacement)) << lead;
  }
  for (uint32_t block = 0; block < 0x110000; block += 0x100) {
    std::u32string codePoints;
    for (uint32_t cp = block; cp < block + 0x100; ++cp)
      if (cp < 0xD800 || cp > 0xDFFF) codePoints += static_cast<char32_t>(cp);
    std::string utf8 = throughCLibrary(
        "UTF-8", "UTF-32LE", {reinterpret_cast<const char*>(codePoints.data()), codePoints.size() * 4}, "");
    ASSERT_EQ(pc98::utf8ToSjis(utf8), throughCLibrary("CP932", "UTF-8", utf8, "?")) << block;
  }
  const std::string malformed[] = {"\xC0\xAF",
                                   "\xE0\x80\xAF",
                                   "\xED\xA0\x80",
                                   "\xF4\x90\x80\x80",
                                   "\xF8\x88",
                                   "\xE3\x41",
                                   "\xE3\x81",
                                   "\xF0\x9F",
                                   "a\xFF"
                                   "b",
                                   "\x80\x80x"};
  for (const std::string& text : malformed)
    EXPECT_EQ(pc98::utf8ToSjis(text), throughCLibrary("CP932", "UTF-8", text, "?")) << text;
}

TEST(Sjis, StartupMessagesConvertBothWays) {
  const std::u8string_view messages[] = {
      u8"このプログラムは拡張グラフィック機能を使用します.",
      u8"この機種・動作状況では使用できません.",
      u8"ディップSW1-8をONにして，システムを再起動して下さい.",
  };
  const std::string compiled[] = {
      "このプログラムは拡張グラフィック機能を使用します.",
      "この機種・動作状況では使用できません.",
      "ディップSW1-8をONにして，システムを再起動して下さい.",
  };
  for (size_t i = 0; i < std::size(messages); ++i) {
    bool lossy = true;
    EXPECT_EQ(pc98::utf8ToSjis(fromU8(messages[i]), &lossy), compiled[i]);
    EXPECT_FALSE(lossy);
    EXPECT_EQ(pc98::sjisToUtf8(compiled[i]), fromU8(messages[i]));
  }
  EXPECT_EQ(compiled[0].substr(0, 2), "\x82\xb1");
}

TEST(Sjis, HalfWidthKatakanaAreSingleBytes) {
  for (int b = 0xA1; b <= 0xDF; ++b) {
    const std::string sjis(1, static_cast<char>(b));
    const char32_t codePoint = 0xFF61 + (b - 0xA1);
    const std::string utf8{static_cast<char>(0xE0 | (codePoint >> 12)),
                           static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F)),
                           static_cast<char>(0x80 | (codePoint & 0x3F))};
    EXPECT_EQ(pc98::sjisToUtf8(sjis), utf8) << b;
    EXPECT_EQ(pc98::utf8ToSjis(utf8), sjis) << b;
  }
}

TEST(Sjis, UnconvertibleInputIsMarkedAndTheRestKept) {
  struct Case {
    std::string utf8, sjis;
  };
  const Case toSjis[] = {
      {"a\xF0\x9F\x98\x80z", "a?z"},  // no Shift-JIS form
      {"a\x80z", "a?z"},              // stray continuation byte
      {"a\xE3\x81", "a?"},            // cut short
  };
  for (const Case& c : toSjis) {
    bool lossy = false;
    EXPECT_EQ(pc98::utf8ToSjis(c.utf8, &lossy), c.sjis);
    EXPECT_TRUE(lossy);
  }
  const std::string replacement = "\xEF\xBF\xBD";
  EXPECT_EQ(pc98::sjisToUtf8("a\x81"), "a" + replacement);
  EXPECT_EQ(pc98::sjisToUtf8("\x81 $"), replacement + " $");
  EXPECT_EQ(pc98::sjisToUtf8(std::string("\0\x1b[m", 4)), std::string("\0\x1b[m", 4));
}

}  // namespace
