#pragma once
// PNG files through libpng: 8-bit RGB pictures (pixels 0x00RRGGBB, row-major) and 1-bit grey
// pages of ink.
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
// A page as a 1-bit grey PNG at zlib's fastest level: black where ink[y · width + x] is not 0,
// white elsewhere; false when libpng refuses.
bool encodeInkPng(int width, int height, const uint8_t* ink, std::string& png);
// The file written whole (or left as it was); false with `error` saying which file and why.
bool writeRgbPng(const std::filesystem::path& path, int width, int height, const uint32_t* pixels,
                 std::string& error);
// Any PNG, converted to 8-bit RGB; false with `error` set when it cannot be read.
bool readRgbPng(const std::filesystem::path& path, RgbImage& image, std::string& error);

}  // namespace frontend
