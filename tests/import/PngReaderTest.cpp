// Grey PNGs of every depth read with their values as stored; what is not a grey PNG is refused.
#include <gtest/gtest.h>
#include <png.h>

#include <cstdio>

#include "import/ImportFixtures.h"
#include "import/png/PngReader.h"

namespace importer {
namespace {

using testing::ScratchDir;

struct PngShape {
  int width = 3;
  int height = 2;
  int depth = 16;
  int colourType = PNG_COLOR_TYPE_GRAY;
  bool interlaced = false;
};

// libpng reports through longjmp; this function holds no C++ objects with destructors.
bool encode(std::FILE* file, const PngShape& s, png_bytep* rows) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!info || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_init_io(png, file);
  png_set_IHDR(png, info, s.width, s.height, s.depth, s.colourType,
               s.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  png_write_image(png, rows);
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}

// rowBytes as PNG stores them: packed below 8 bits, big-endian at 16.
void writePng(const std::string& path, const PngShape& s, std::vector<std::vector<unsigned char>> rowBytes) {
  std::vector<png_bytep> rows;
  for (auto& row : rowBytes) rows.push_back(row.data());
  std::FILE* file = std::fopen(path.c_str(), "wb");
  ASSERT_NE(file, nullptr);
  EXPECT_TRUE(encode(file, s, rows.data()));
  std::fclose(file);
}

std::vector<int> voxels(const std::string& path) {
  Volume v = readPng(path);
  EXPECT_TRUE(v.planar);
  EXPECT_EQ(v.dims, (std::array<int, 3>{3, 2, 1}));
  const auto& stored = std::get<importer::Samples<std::uint16_t>>(v.voxels.stored);
  return {stored.begin(), stored.end()};
}

TEST(PngReader, EveryGreyDepthKeepsItsValues) {
  ScratchDir dir;
  writePng(dir / "16.png", {}, {{0, 0, 0x01, 0x2C, 0xFF, 0xFF}, {0x80, 0, 0, 7, 0x12, 0x34}});
  EXPECT_EQ(voxels(dir / "16.png"), (std::vector<int>{0, 300, 65535, 32768, 7, 0x1234}));
  writePng(dir / "8.png", {3, 2, 8}, {{0, 128, 255}, {1, 2, 3}});
  EXPECT_EQ(voxels(dir / "8.png"), (std::vector<int>{0, 128, 255, 1, 2, 3}));
  writePng(dir / "4.png", {3, 2, 4}, {{0x0F, 0x30}, {0x12, 0x30}});
  EXPECT_EQ(voxels(dir / "4.png"), (std::vector<int>{0, 15, 3, 1, 2, 3}));
  writePng(dir / "1.png", {3, 2, 1}, {{0xA0}, {0x60}});
  EXPECT_EQ(voxels(dir / "1.png"), (std::vector<int>{1, 0, 1, 0, 1, 1}));
  PngShape greyAlpha{3, 2, 8, PNG_COLOR_TYPE_GRAY_ALPHA};
  writePng(dir / "alpha.png", greyAlpha, {{9, 0, 8, 255, 7, 128}, {6, 1, 5, 2, 4, 3}});
  EXPECT_EQ(voxels(dir / "alpha.png"), (std::vector<int>{9, 8, 7, 6, 5, 4}));
  PngShape interlaced;
  interlaced.interlaced = true;
  writePng(dir / "adam7.png", interlaced, {{0, 0, 0x01, 0x2C, 0xFF, 0xFF}, {0x80, 0, 0, 7, 0x12, 0x34}});
  EXPECT_EQ(voxels(dir / "adam7.png"), voxels(dir / "16.png"));
}

TEST(PngReader, RefusesColourAndDamage) {
  ScratchDir dir;
  writePng(dir / "rgb.png", {3, 2, 8, PNG_COLOR_TYPE_RGB},
           {std::vector<unsigned char>(9), std::vector<unsigned char>(9)});
  EXPECT_THROW(
      try { readPng(dir / "rgb.png"); } catch (const ImportError& e) {
        EXPECT_NE(std::string(e.what()).find("PNG image is not grey"), std::string::npos) << e.what();
        throw;
      },
      ImportError);
  writePng(dir / "whole.png", {}, {std::vector<unsigned char>(6), std::vector<unsigned char>(6)});
  auto bytes = testing::readBytes(dir / "whole.png");
  bytes.resize(bytes.size() - 20);
  testing::writeBytes(dir / "cut.png", bytes);
  ::testing::internal::CaptureStderr();
  EXPECT_THROW(
      try { readPng(dir / "cut.png"); } catch (const ImportError& e) {
        EXPECT_NE(std::string(e.what()).find("damaged PNG file"), std::string::npos) << e.what();
        throw;
      },
      ImportError);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");  // no library text besides our one line
}

}  // namespace
}  // namespace importer
