#include "frontend/common/PrintPages.h"

#include <array>
#include <cstdio>
#include <system_error>
#include <utility>
#include <vector>

#include "frontend/common/Png.h"
#include "frontend/common/WholeFile.h"

namespace frontend {

namespace {

constexpr int kLastNumber = 9999;

std::string pageName(int number) {
  std::array<char, 32> name{};
  std::snprintf(name.data(), name.size(), "page-%04d.png", number);
  return name.data();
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
  const auto named = [this] { return directory_ / pageName(nextNumber_); };
  std::string png;
  if (!encodeInkPng(pc98::PrintedPage::kWidthDots, pc98::PrintedPage::kHeightDots, page.ink.data(), png))
    return fail("cannot write " + named().string() + ": the page cannot be encoded");
  std::string reason;
  WholeFile file(directory_, png, reason);
  if (file.failed()) return fail("cannot write " + named().string() + ": " + reason);
  // Linked in under the next number nobody has taken, not even a name made meanwhile.
  for (; nextNumber_ <= kLastNumber; ++nextNumber_) {
    const std::filesystem::path path = named();
    const WholeFile::Placed placed = file.placeNew(path.filename().string(), reason);
    if (placed == WholeFile::Placed::Taken) continue;
    if (placed == WholeFile::Placed::Failed) return fail("cannot write " + path.string() + ": " + reason);
    ++nextNumber_;
    if (events_.pageWritten) events_.pageWritten(path);
    return;
  }
  fail("no free page number left in " + directory_.string());
}

}  // namespace frontend
