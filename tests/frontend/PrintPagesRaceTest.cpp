// Someone with write access to the print folder swaps each page's name for a link to a file
// outside it as soon as the name appears: no page may be written through the link.
#include <gtest/gtest.h>

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "LinkRacer.h"
#include "frontend/common/PrintPages.h"
#include "frontend/common/WholeFile.h"

namespace {

namespace fs = std::filesystem;

// Enough pages that the name reserved, closed and opened again was written through the link
// in every run.
constexpr int kPages = 100;

std::string pageName(int number) {
  std::array<char, 32> name{};
  std::snprintf(name.data(), name.size(), "page-%04d.png", number);
  return name.data();
}

TEST(PrintPagesRace, APageNameSwappedForALinkIsNeverWrittenThrough) {
  const fs::path base = fs::path(MRIVIEW_BINARY_DIR) / "print-pages-race";
  fs::remove_all(base);
  const fs::path dir = base / "prints";
  fs::create_directories(dir);
  const fs::path victim = base / "victim.txt";
  std::ofstream(victim) << "untouched";

  std::atomic<bool> stop{false};
  std::thread attacker([&] {
    const fs::path link = base / "link";
    for (int next = 1; !stop && next <= kPages;) {
      const fs::path page = dir / pageName(next);
      struct stat info {};
      if (::lstat(page.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) continue;
      if (::symlink(victim.c_str(), link.c_str()) == 0 || errno == EEXIST) ::rename(link.c_str(), page.c_str());
      ++next;
    }
  });
  {
    pc98::CharacterGenerator font;
    frontend::PrintPages pages(font, dir, {});
    for (int i = 0; i < kPages; ++i) pages.printerByte('\f');
  }
  stop = true;
  attacker.join();
  std::ifstream in(victim, std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "untouched");
  fs::remove_all(base);
}

// The temporary file of each page swapped for a link as soon as it shows up (pages are put in place
// as any whole file is, by name): nothing is written through the link, and a file said to be in
// place is there as the file written, not the link in its place.
TEST(PrintPagesRace, ATemporarySwappedForALinkIsFoundOut) {
  const fs::path base = fs::path(MRIVIEW_BINARY_DIR) / "print-pages-temporary-race";
  fs::remove_all(base);
  const fs::path dir = base / "prints";
  fs::create_directories(dir);
  constexpr int kPlacements = 3000;
  int placed = 0, lost = 0;
  {
    racing::LinkRacer racer(dir, base / "victim.txt");
    for (int i = 0; i < kPlacements; ++i) {
      std::string reason;
      frontend::WholeFile file(dir, "page", reason);
      if (file.placeNew(pageName(i), reason) != frontend::WholeFile::Placed::Done) continue;
      ++placed;
      lost += fs::is_symlink(dir / pageName(i)) || !fs::is_regular_file(dir / pageName(i));
    }
    racer.stop();
    EXPECT_TRUE(racer.victimUntouched());
  }
  EXPECT_EQ(lost, 0);
  fs::remove_all(base);
}

}  // namespace
