#pragma once
// 8-bit RGB PNG files through libpng; pixels are 0x00RRGGBB, row-major.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace frontend {

struct RgbImage {
  int width = 0;
  int height = 0;
  std::vector<uint32_t> pixels;
};

// The PNG file's bytes; false when libpng refuses.
bool encodeRgbPng(int width, int height, const uint32_t* pixels, std::string& png);
// The file written whole (or left as it was); false with `error` saying which file and why.
bool writeRgbPng(const std::filesystem::path& path, int width, int height, const uint32_t* pixels,
                 std::string& error);
// Any PNG, converted to 8-bit RGB; false with `error` set when it cannot be read.
bool readRgbPng(const std::filesystem::path& path, RgbImage& image, std::string& error);

}  // namespace frontend
