#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "frontend/common/Png.h"

namespace {

TEST(Png, WrittenPixelsReadBack) {
  const auto path =
      std::filesystem::temp_directory_path() / ("mriview-png-" + std::to_string(::getpid()) + ".png");
  const std::vector<uint32_t> pixels{0x000000, 0xFF0000, 0x00FF00, 0x0000FF, 0x123456, 0xFFFFFF};
  std::string error;
  ASSERT_TRUE(frontend::writeRgbPng(path, 3, 2, pixels.data(), error)) << error;
  frontend::RgbImage image;
  ASSERT_TRUE(frontend::readRgbPng(path, image, error)) << error;
  std::filesystem::remove(path);
  EXPECT_EQ(image.width, 3);
  EXPECT_EQ(image.height, 2);
  EXPECT_EQ(image.pixels, pixels);
  EXPECT_FALSE(frontend::writeRgbPng("/no/such/dir/x.png", 3, 2, pixels.data(), error));
  EXPECT_FALSE(frontend::readRgbPng("/no/such/dir/x.png", image, error));
}

}  // namespace
