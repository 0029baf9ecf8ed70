#include "host/PrintPages.h"

#include <png.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <memory>
#include <system_error>
#include <utility>

namespace host {

namespace {

constexpr int kLastNumber = 9999;

std::string pageName(int number) {
  std::array<char, 32> name{};
  std::snprintf(name.data(), name.size(), "page-%04d.png", number);
  return name.data();
}

struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

}  // namespace

bool writePagePng(std::FILE* file, const PrintedPage& page) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (!png) return false;
  png_infop info = png_create_info_struct(png);
  std::array<png_byte, PrintedPage::kWidthDots> row{};
  if (!info || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_init_io(png, file);
  png_set_IHDR(png, info, PrintedPage::kWidthDots, PrintedPage::kHeightDots, 8, PNG_COLOR_TYPE_GRAY,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (int y = 0; y < PrintedPage::kHeightDots; ++y) {
    for (int x = 0; x < PrintedPage::kWidthDots; ++x) row[x] = page.dot(x, y) ? 0 : 255;
    png_write_row(png, row.data());
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}

PrintPages::PrintPages(const pc98::CharacterGenerator& font, std::filesystem::path directory, Events events)
    : directory_(std::move(directory)),
      events_(std::move(events)),
      renderer_(font, [this](const PrintedPage& page) { write(page); }) {}

void PrintPages::write(const PrintedPage& page) {
  auto fail = [this](const std::string& message) {
    if (events_.error) events_.error(message);
  };
  std::error_code ec;
  std::filesystem::create_directories(directory_, ec);
  if (ec) return fail("cannot create " + directory_.string() + ": " + ec.message());
  // "x": the file is created only when no file of that name exists, even one made meanwhile.
  for (; nextNumber_ <= kLastNumber; ++nextNumber_) {
    const std::filesystem::path path = directory_ / pageName(nextNumber_);
    File file(std::fopen(path.c_str(), "wbx"));
    if (!file) {
      if (errno == EEXIST) continue;
      return fail("cannot write " + path.string() + ": " + std::strerror(errno));
    }
    ++nextNumber_;
    const bool written = writePagePng(file.get(), page);
    if (std::fclose(file.release()) != 0 || !written) {
      std::filesystem::remove(path, ec);
      return fail("cannot write " + path.string());
    }
    if (events_.pageWritten) events_.pageWritten(path);
    return;
  }
  fail("no free page number left in " + directory_.string());
}

}  // namespace host
