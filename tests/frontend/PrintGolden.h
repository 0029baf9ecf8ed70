#pragma once
// Golden printed pages: a page PNG compared pixel by pixel with its reference in
// tests/fixtures/print. A missing reference is written out from the page and the test fails, so
// that a person looks at it before it is committed.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "frontend/common/Png.h"

namespace printgolden {

inline void expectMatchesReference(const std::filesystem::path& page, const std::string& name) {
  const std::filesystem::path reference = std::filesystem::path(MRIVIEW_FIXTURES) / "print" / name;
  frontend::RgbImage actual, expected;
  std::string error;
  ASSERT_TRUE(frontend::readRgbPng(page, actual, error)) << error;
  if (!std::filesystem::exists(reference)) {
    std::filesystem::copy_file(page, reference);
    FAIL() << "no reference yet: wrote " << reference << "; look at it before committing it";
  }
  ASSERT_TRUE(frontend::readRgbPng(reference, expected, error)) << error;
  ASSERT_EQ(actual.width, expected.width);
  ASSERT_EQ(actual.height, expected.height);
  int differing = 0, firstX = -1, firstY = -1;
  for (int i = 0; i < actual.width * actual.height; ++i) {
    if (actual.pixels[i] == expected.pixels[i]) continue;
    if (differing++ == 0) firstX = i % actual.width, firstY = i / actual.width;
  }
  EXPECT_EQ(differing, 0) << "pixels differ from " << reference << ", first at (" << firstX << ", " << firstY
                          << ")";
}

}  // namespace printgolden
