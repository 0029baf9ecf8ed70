#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pc98/CharacterGenerator.h"
#include "pc98/PrinterPaper.h"

namespace {

using Bytes = std::vector<uint8_t>;
using pc98::PrintedPage;

Bytes bytes(const std::string& s) {
  return Bytes(s.begin(), s.end());
}

Bytes operator+(Bytes a, const Bytes& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

Bytes imageLine(const Bytes& columns) {
  char count[8];
  std::snprintf(count, sizeof count, "%04zu", columns.size());
  return bytes("\x1BS") + bytes(count) + columns;
}

struct Printer {
  pc98::CharacterGenerator font;
  std::vector<PrintedPage> pages;
  pc98::PrinterPaper renderer{font, [this](const PrintedPage& p) { pages.push_back(p); }};

  const PrintedPage& print(const Bytes& stream) {
    for (uint8_t b : stream) renderer.receive(b);
    renderer.finish();
    EXPECT_EQ(pages.size(), 1u);
    if (pages.empty()) pages.emplace_back();
    return pages.front();
  }
};

// The dots of a page as (x, y) pairs, row by row.
std::vector<std::pair<int, int>> dotsOf(const PrintedPage& page) {
  std::vector<std::pair<int, int>> dots;
  for (int y = 0; y < PrintedPage::kHeightDots; ++y)
    for (int x = 0; x < PrintedPage::kWidthDots; ++x)
      if (page.dot(x, y)) dots.emplace_back(x, y);
  return dots;
}

TEST(PrinterPaper, ImageBytesAreColumnsWithBitZeroOnTop) {
  Printer p;
  const auto& page = p.print(imageLine({0x01, 0x80, 0x00, 0x81}));
  const std::vector<std::pair<int, int>> expected{{0, 0}, {3, 0}, {1, 7}, {3, 7}};
  EXPECT_EQ(dotsOf(page), expected);
}

TEST(PrinterPaper, LineFeedsMoveByTheirPitchAtSixtyDotsPerInch) {
  struct Case {
    const char* name;
    std::string setup;
    int lines;
    int top;
  } cases[] = {
      {"default sixth of an inch", "", 1, 10},
      {"T16 is 8 dots", "\x1BT16", 1, 8},
      {"T04 is 2 dots", "\x1BT04", 3, 6},
      {"odd pitch keeps its half dots", "\x1BT01", 3, 1},
      {"eighth of an inch",
       "\x1B"
       "B",
       2, 15},
      {"reset returns to a sixth",
       "\x1BT04\x1B"
       "c1",
       1, 10},
      {"bad digits change nothing", "\x1BT1x", 1, 10},
  };
  for (const Case& c : cases) {
    Printer p;
    Bytes stream = bytes(c.setup) + Bytes(c.lines, 0x0A) + imageLine({0x01});
    EXPECT_EQ(dotsOf(p.print(stream)), (std::vector<std::pair<int, int>>{{0, c.top}})) << c.name;
  }
}

TEST(PrinterPaper, HardCopyLinesStackWithoutGapsOrOverlap) {
  // The 2-dot and 8-dot lines of one text row: a full column in each shows where it lands.
  const Bytes two = bytes(
                        "\x1BT04\x1B"
                        "D\r") +
                    imageLine(Bytes(640, 0x03)) + bytes("\r\n");
  const Bytes eight = bytes(
                          "\x1B"
                          "D\x1BT16\r") +
                      imageLine(Bytes(640, 0xFF)) + bytes("\r\n");
  Printer p;
  const auto& page = p.print(bytes("\x1B"
                                   "c1\x1C"
                                   "B") +
                             two + eight + eight + two + two);
  for (int y = 0; y < 22; ++y) EXPECT_TRUE(page.dot(639, y)) << y;
  EXPECT_FALSE(page.dot(0, 22));
}

TEST(PrinterPaper, CarriageReturnGoesBackToTheLeftEdge) {
  Printer p;
  const auto& page = p.print(imageLine({0, 0, 0x01}) + bytes("\r") + imageLine({0x02}));
  EXPECT_EQ(dotsOf(page), (std::vector<std::pair<int, int>>{{2, 0}, {0, 1}}));
}

TEST(PrinterPaper, OtherSequencesAreSkippedWholeAndMoveNothing) {
  const std::pair<const char*, Bytes> cases[] = {
      {"NUL", Bytes{0x00}},
      {"kanji framing", bytes("\x1C"
                              "B\x1BK\x1BH\x1C"
                              "A")},
      {"dot position", bytes("\x1B"
                             "F0100")},
      {"margins", bytes("\x1BL005\x1B/080")},
      {"enlargement", bytes("\x1B"
                            "e12")},
      {"16-dot image", bytes("\x1BI0002") + Bytes{'A', 'B', 'C', 'D'}},
      {"24-dot image", bytes("\x1BJ0001") + Bytes{'A', 'B', 'C'}},
      {"two-byte commands", bytes("\x1BN\x1BQ\x1B!\x1C"
                                  "S")},
      {"other control codes", Bytes{0x07, 0x08, 0x09}},
  };
  for (const auto& [name, sequence] : cases) {
    Printer p;
    EXPECT_EQ(dotsOf(p.print(sequence + imageLine({0x01}))), (std::vector<std::pair<int, int>>{{0, 0}}))
        << name;
  }
}

TEST(PrinterPaper, ImageOfZeroColumnsOrABadCountIsANullCommand) {
  Printer p;
  // "ESC S0A40" has no count: its six bytes go, and the bytes after it are no image data.
  const auto& page = p.print(bytes("\x1BS0000\x1BS0A40") + imageLine({0x01}));
  EXPECT_EQ(dotsOf(page), (std::vector<std::pair<int, int>>{{0, 0}}));
}

TEST(PrinterPaper, ImageWiderThanThePaperIsCutAtTheRightEdge) {
  Printer p;
  const auto& page = p.print(imageLine(Bytes(700, 0x01)) + imageLine({0x80}));
  const auto dots = dotsOf(page);
  ASSERT_EQ(dots.size(), 640u);
  EXPECT_EQ(dots.back(), (std::pair<int, int>{639, 0}));
}

// Expected text pictures come from the same character generator the renderer reads.
PrintedPage textPicture(const pc98::CharacterGenerator& font, const std::vector<uint16_t>& codes) {
  PrintedPage page;
  int x = 0;
  for (uint16_t code : codes) {
    const pc98::Glyph g = font.pattern(code);
    for (int row = 0; row < 16; ++row)
      for (int col = 0; col < g.widthUnits * 8; ++col)
        if (g.bits[row * g.widthUnits + col / 8] & (0x80 >> (col % 8)))
          page.ink[(row / 2) * PrintedPage::kWidthDots + x + col] = 1;
    x += g.widthUnits * 8;
  }
  return page;
}

TEST(PrinterPaper, TextIsDrawnWithTheCharacterGeneratorHalfHigh) {
  Printer p;
  // 'A', the kanji 漢 (JIS 3441) in its framing, then 'z'.
  const Bytes stream = bytes(
                           "A\x1C"
                           "B\x1BK\x34\x41\x1BH\x1C"
                           "Az") +
                       imageLine({0x01});
  PrintedPage expected = textPicture(p.font, {0x8041, 0x3441, 0x807A});
  expected.ink[32] = 1;  // the image column after 8 + 16 + 8 dots of text
  EXPECT_EQ(dotsOf(p.print(stream)), dotsOf(expected));
}

TEST(PrinterPaper, TextPastTheLastColumnGoesOnTheNextLine) {
  Printer p;
  const auto& page = p.print(Bytes(80, ' ') + bytes(" ") + imageLine({0x01}));
  EXPECT_EQ(dotsOf(page), (std::vector<std::pair<int, int>>{{8, 10}}));
}

TEST(PrinterPaper, FormFeedEndsThePageAndTheNextStartsAtTheTop) {
  Printer p;
  for (uint8_t b : bytes("\n\n") + imageLine({0x01}) + bytes("\r\n\f\x00") + imageLine({0x02}))
    p.renderer.receive(b);
  ASSERT_EQ(p.pages.size(), 1u);
  EXPECT_EQ(dotsOf(p.pages[0]), (std::vector<std::pair<int, int>>{{0, 20}}));
  p.renderer.finish();
  ASSERT_EQ(p.pages.size(), 2u);
  EXPECT_EQ(dotsOf(p.pages[1]), (std::vector<std::pair<int, int>>{{0, 1}}));
}

TEST(PrinterPaper, EveryFormFeedIsAPageButAnEmptyEndIsNone) {
  Printer p;
  for (uint8_t b : bytes("\f\f\r\n")) p.renderer.receive(b);
  p.renderer.finish();
  EXPECT_EQ(p.pages.size(), 2u);
}

TEST(PrinterPaper, PaperRunningOffTheFormStartsANewPage) {
  Printer p;
  // 66 lines of a sixth of an inch fill the 11-inch form exactly.
  for (uint8_t b : Bytes(67, '\n') + imageLine({0x01})) p.renderer.receive(b);
  ASSERT_EQ(p.pages.size(), 1u);
  p.renderer.finish();
  ASSERT_EQ(p.pages.size(), 2u);
  EXPECT_EQ(dotsOf(p.pages[1]), (std::vector<std::pair<int, int>>{{0, 10}}));
}

}  // namespace
