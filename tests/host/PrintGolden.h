#pragma once
// Golden printed pages: a page PNG compared pixel by pixel with its reference in
// tests/fixtures/print. A missing reference is written out from the page and the test fails, so
// that a person looks at it before it is committed.
#include <gtest/gtest.h>
#include <png.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace printgolden {

struct Picture {
  int width = 0, height = 0;
  std::vector<uint8_t> grey;  // one byte per pixel
};

inline bool readGreyPng(const std::filesystem::path& path, Picture& picture) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return false;
  image.format = PNG_FORMAT_GRAY;
  picture.width = static_cast<int>(image.width);
  picture.height = static_cast<int>(image.height);
  picture.grey.resize(PNG_IMAGE_SIZE(image));
  const bool ok = png_image_finish_read(&image, nullptr, picture.grey.data(), 0, nullptr) != 0;
  png_image_free(&image);
  return ok;
}

inline void expectMatchesReference(const std::filesystem::path& page, const std::string& name) {
  const std::filesystem::path reference = std::filesystem::path(MRIVIEW_FIXTURES) / "print" / name;
  Picture actual, expected;
  ASSERT_TRUE(readGreyPng(page, actual)) << page;
  if (!std::filesystem::exists(reference)) {
    std::filesystem::copy_file(page, reference);
    FAIL() << "no reference yet: wrote " << reference << "; look at it before committing it";
  }
  ASSERT_TRUE(readGreyPng(reference, expected)) << reference;
  ASSERT_EQ(actual.width, expected.width);
  ASSERT_EQ(actual.height, expected.height);
  int differing = 0, firstX = -1, firstY = -1;
  for (int i = 0; i < actual.width * actual.height; ++i) {
    if (actual.grey[i] == expected.grey[i]) continue;
    if (differing++ == 0) firstX = i % actual.width, firstY = i / actual.width;
  }
  EXPECT_EQ(differing, 0) << "pixels differ from " << reference << ", first at (" << firstX << ", " << firstY
                          << ")";
}

}  // namespace printgolden
