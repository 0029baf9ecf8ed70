// The viewer's texts reach the program as Shift-JIS bytes of their stated lengths.
#include <gtest/gtest.h>

#include <string>

#include "viewer/ViewerTexts.h"

namespace {

std::string bytes(const viewer::SjisText& t) {
  return {t.bytes, static_cast<std::size_t>(t.length)};
}

TEST(ViewerTexts, ShiftJisBytesAndLengths) {
  EXPECT_EQ(bytes(viewer::kReadErrorText), "\x93\xc7\x8d\x9e\x83\x47\x83\x89\x81\x5b");
  // Half-width katakana are single bytes.
  EXPECT_EQ(bytes(viewer::kMenuItemTexts[0]), " \x89\xe6\x91\x9c\xcc\xa7\xb2\xd9\x91\x49\x91\xf0     ");
  for (const viewer::SjisText& item : viewer::kMenuItemTexts) EXPECT_EQ(item.length, 18);
  EXPECT_EQ(viewer::kTitleLine.length, 28);
  EXPECT_EQ(viewer::kProviderLine.length, 28);
  EXPECT_EQ(viewer::kPanelTitleText.length, 15);
  EXPECT_EQ(viewer::kLevelRowText.length, 17);
  EXPECT_EQ(viewer::kWidthRowText.length, 17);
  EXPECT_EQ(viewer::kButtonRowText.length, 10);
  EXPECT_EQ(viewer::kMissingFileText.length, 16);
}

}  // namespace
