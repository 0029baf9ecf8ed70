#include <gtest/gtest.h>

#include <vector>

#include "plot/StrokeFont.h"

namespace {

using plot::StrokeFont;

TEST(StrokeFont, LetterAHasItsStrokeList) {
  const auto a = StrokeFont::character('A');
  EXPECT_EQ(std::vector<int16_t>(a.begin(), a.end()),
            (std::vector<int16_t>{-104, 111, 212, 612, 711, 704, -108, 708, 999}));
}

TEST(StrokeFont, EveryCharacterEndsInTheCellAndStartsWithThePenUp) {
  const auto& index = StrokeFont::index();
  const auto words = StrokeFont::words();
  std::size_t expectedFirst = 1;
  for (std::size_t i = 0; i < StrokeFont::kCharacters; ++i) {
    const auto code = static_cast<uint8_t>(StrokeFont::kFirstCode + i);
    // The index is 1-based and the lists lie one after another in the one array.
    ASSERT_EQ(static_cast<std::size_t>(index[i]), expectedFirst) << code;
    const auto strokes = StrokeFont::character(code);
    ASSERT_FALSE(strokes.empty());
    EXPECT_EQ(strokes.data(), &words[expectedFirst - 1]);
    EXPECT_EQ(strokes.back(), StrokeFont::kEnd) << code;
    expectedFirst += strokes.size();
    if (code != ' ') {
      EXPECT_LT(strokes.front(), 0) << "a stroke list begins with a move: " << code;
    }
    for (std::size_t w = 0; w + 1 < strokes.size(); ++w) {
      const StrokeFont::Point p = StrokeFont::decode(strokes[w]);
      EXPECT_NE(strokes[w], 0) << code;
      EXPECT_TRUE(p.x >= 0 && p.x <= 8 && p.y >= 0 && p.y <= 12) << code << ' ' << strokes[w];
    }
  }
  EXPECT_EQ(expectedFirst - 1, words.size());
  EXPECT_EQ(StrokeFont::character(' ').size(), 1u);
}

TEST(StrokeFont, CodesWithoutAGlyphUseTheBlank) {
  const auto blank = StrokeFont::character(' ');
  for (int code : {0x00, 0x1F, 0x7F, 0x80, 0x85, 0xFF}) {
    EXPECT_EQ(StrokeFont::character(static_cast<uint8_t>(code)).data(), blank.data()) << code;
  }
}

TEST(StrokeFont, GlyphsThatLookAlikeDiffer) {
  // Pairs a reader could mistake for each other on a plot must not share their strokes.
  const char pairs[][2] = {{'0', 'O'}, {'1', 'I'}, {'1', 'l'}, {'5', 'S'},
                           {'8', 'B'}, {'2', 'Z'}, {'O', 'o'}};
  for (const auto& pair : pairs) {
    const auto a = StrokeFont::character(static_cast<uint8_t>(pair[0]));
    const auto b = StrokeFont::character(static_cast<uint8_t>(pair[1]));
    EXPECT_NE(std::vector<int16_t>(a.begin(), a.end()), std::vector<int16_t>(b.begin(), b.end()))
        << pair[0] << pair[1];
  }
}

}  // namespace
