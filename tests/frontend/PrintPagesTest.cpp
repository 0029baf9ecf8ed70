#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "PrintGolden.h"
#include "frontend/common/PrintPages.h"

namespace {

namespace fs = std::filesystem;

class PrintPagesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::path(MRIVIEW_BINARY_DIR) / "print-pages-test" /
          ::testing::UnitTest::GetInstance()->current_test_info()->name();
    fs::remove_all(dir);
  }

  frontend::PrintPages::Events events() {
    return {[this](const fs::path& p) { written.push_back(p); },
            [this](const std::string& m) { errors.push_back(m); }};
  }

  void send(frontend::PrintPages& pages, const std::string& bytes) {
    for (char c : bytes) pages.printerByte(static_cast<uint8_t>(c));
  }

  pc98::CharacterGenerator font;
  fs::path dir;
  std::vector<fs::path> written;
  std::vector<std::string> errors;
};

// One 8-dot bit-image line, as the screen dump sends it.
std::string imageLine(const std::vector<uint8_t>& columns) {
  std::string line =
      "\x1B"
      "D\x1BT16\r\x1BS0640";
  line.append(columns.begin(), columns.end());
  return line + "\r\n";
}

TEST_F(PrintPagesTest, FormFeedsWritePagesUnderTheNextFreeNumbers) {
  fs::create_directories(dir);
  std::ofstream(dir / "page-0002.png") << "someone else's";
  {
    frontend::PrintPages pages(font, dir, events());
    send(pages, imageLine(std::vector<uint8_t>(640, 0xFF)) + "\f");
    send(pages, "\f");
    send(pages, imageLine(std::vector<uint8_t>(640, 0x01)));
    pages.printerEnd();
  }
  EXPECT_EQ(written,
            (std::vector<fs::path>{dir / "page-0001.png", dir / "page-0003.png", dir / "page-0004.png"}));
  EXPECT_TRUE(errors.empty());
  std::ifstream kept(dir / "page-0002.png");
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "someone else's");

  // A later run goes on after the pages already there.
  frontend::PrintPages again(font, dir, events());
  send(again, "\f");
  EXPECT_EQ(written.back(), dir / "page-0005.png");
}

TEST_F(PrintPagesTest, AnUnwritableDirectoryIsReportedAndPrintingGoesOn) {
  fs::create_directories(dir.parent_path());
  std::ofstream(dir) << "a file where the directory should be";
  frontend::PrintPages pages(font, dir / "prints", events());
  send(pages, "\f\f");
  EXPECT_TRUE(written.empty());
  EXPECT_EQ(errors.size(), 2u);
}

TEST_F(PrintPagesTest, PageIsBlackDotsOnWhiteOnePixelEach) {
  std::vector<uint8_t> columns(640, 0);
  columns[0] = 0x01;
  columns[639] = 0x80;
  frontend::PrintPages pages(font, dir, events());
  send(pages, imageLine(columns) + "\f");
  ASSERT_EQ(written.size(), 1u);
  frontend::RgbImage picture;
  std::string error;
  ASSERT_TRUE(frontend::readRgbPng(written[0], picture, error)) << error;
  EXPECT_EQ(picture.width, 640);
  EXPECT_EQ(picture.height, 660);
  EXPECT_EQ(picture.pixels[0], 0x000000u);
  EXPECT_EQ(picture.pixels[1], 0xFFFFFFu);
  EXPECT_EQ(picture.pixels[7 * 640 + 639], 0x000000u);
  EXPECT_EQ(picture.pixels[8 * 640 + 639], 0xFFFFFFu);
}

// A 640 × 400 picture printed as the screen dump prints it: per 20-dot text row a 2-dot line,
// two 8-dot lines and a 2-dot line.
std::string dumpOf(bool (*dot)(int x, int y)) {
  std::string stream =
      "\x1B"
      "c1\x1C"
      "B";
  auto line = [&](int top, int dots) {
    std::string bytes = dots == 2 ? "\x1BT04\x1B"
                                    "D\r\x1BS0640"
                                  : "\x1B"
                                    "D\x1BT16\r\x1BS0640";
    for (int x = 0; x < 640; ++x) {
      uint8_t column = 0;
      for (int d = 0; d < dots; ++d) column |= dot(x, top + d) ? 1 << d : 0;
      bytes += static_cast<char>(column);
    }
    stream += bytes + "\r\n";
  };
  for (int top = 0; top < 400; top += 20) {
    line(top, 2);
    line(top + 2, 8);
    line(top + 10, 8);
    line(top + 18, 2);
  }
  return stream + "\r\n\f" + std::string(1, '\0') +
         "\x1B"
         "c1\x1C"
         "B";
}

TEST_F(PrintPagesTest, ScreenDumpPageMatchesItsReference) {
  frontend::PrintPages pages(font, dir, events());
  send(pages, dumpOf([](int x, int y) {
         const int dx = x - 320, dy = y - 200;
         const bool frame = x == 0 || y == 0 || x == 639 || y == 399;
         const bool ring = dx * dx + dy * dy < 150 * 150 && dx * dx + dy * dy > 140 * 140;
         const bool block = x >= 520 && x < 600 && y >= 40 && y < 60 && (x + y) % 2 == 0;
         return frame || ring || block || x == y;
       }));
  pages.printerEnd();
  ASSERT_EQ(written.size(), 1u);
  printgolden::expectMatchesReference(written[0], "screen-dump-shapes.png");
  // A page is black and white: IHDR's bit depth 1, colour type 0 (grey).
  std::ifstream file(written[0], std::ios::binary);
  std::string head(26, '\0');
  file.read(head.data(), 26);
  EXPECT_EQ(head[24], 1);
  EXPECT_EQ(head[25], 0);
}

}  // namespace
