#include "frontend/common/PrintPages.h"

#include <array>
#include <cerrno>
#include <cstring>
#include <system_error>
#include <utility>
#include <vector>

#include "frontend/common/Png.h"

namespace frontend {

namespace {

constexpr int kLastNumber = 9999;

std::string pageName(int number) {
  std::array<char, 32> name{};
  std::snprintf(name.data(), name.size(), "page-%04d.png", number);
  return name.data();
}

// Black dots on white paper.
std::vector<uint32_t> pixelsOf(const pc98::PrintedPage& page) {
  std::vector<uint32_t> pixels(page.ink.size());
  for (std::size_t i = 0; i < pixels.size(); ++i) pixels[i] = page.ink[i] ? 0x000000 : 0xFFFFFF;
  return pixels;
}

}  // namespace

PrintPages::PrintPages(const pc98::CharacterGenerator& font, std::filesystem::path directory, Events events)
    : directory_(std::move(directory)),
      events_(std::move(events)),
      paper_(font, [this](const pc98::PrintedPage& page) { write(page); }) {}

void PrintPages::write(const pc98::PrintedPage& page) {
  auto fail = [this](const std::string& message) {
    if (events_.error) events_.error(message);
  };
  std::error_code ec;
  std::filesystem::create_directories(directory_, ec);
  if (ec) return fail("cannot create " + directory_.string() + ": " + ec.message());
  // "x" reserves the name only when no file has it, not even one made meanwhile.
  for (; nextNumber_ <= kLastNumber; ++nextNumber_) {
    const std::filesystem::path path = directory_ / pageName(nextNumber_);
    std::FILE* reserved = std::fopen(path.c_str(), "wbx");
    if (!reserved) {
      if (errno == EEXIST) continue;
      return fail("cannot write " + path.string() + ": " + std::strerror(errno));
    }
    std::fclose(reserved);
    ++nextNumber_;
    std::string error;
    if (!writeRgbPng(path, pc98::PrintedPage::kWidthDots, pc98::PrintedPage::kHeightDots,
                     pixelsOf(page).data(), error)) {
      std::filesystem::remove(path, ec);
      return fail(error);
    }
    if (events_.pageWritten) events_.pageWritten(path);
    return;
  }
  fail("no free page number left in " + directory_.string());
}

}  // namespace frontend
