// A folder inside a drive swapped, again and again, with a link to a folder outside it: whatever
// the interleaving, opening, listing, checking and creating stay inside the drive.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdio.h>

#include <atomic>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>

#include "pc98/Clock.h"
#include "pc98/Dos.h"
#include "pc98/DosTestFolder.h"
#include "pc98/Memory.h"

namespace {

using pc98::Dos;
namespace fs = std::filesystem;

// Enough that the unguarded walk from the drive's root let something through in every run.
constexpr int kTrials = 10000;

class Swapper {
 public:
  Swapper(fs::path one, fs::path other) : one_(std::move(one)), other_(std::move(other)) {
    thread_ = std::thread([this] {
      while (!stop_) ::renameat2(AT_FDCWD, one_.c_str(), AT_FDCWD, other_.c_str(), RENAME_EXCHANGE);
    });
  }
  ~Swapper() {
    stop_ = true;
    thread_.join();
  }

 private:
  fs::path one_, other_;
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

class DosRace : public ::testing::Test {
 protected:
  DosRace() : clock(true) {
    drive.write("MRIDATA/RD/X.IM2", "inside");
    outside.write("X.IM2", "from outside the drive");
    outside.write("OUTSIDE.IM2", "");
    fs::create_directory_symlink(outside.path(), drive / "MRIDATA/LINK");
  }

  // How many of kTrials runs of `leaks` saw or changed something outside the drive.
  int leaks(const std::function<bool()>& leaked) {
    Swapper swapper(drive / "MRIDATA/RD", drive / "MRIDATA/LINK");
    int count = 0;
    for (int i = 0; i < kTrials; ++i) count += leaked();
    return count;
  }

  dostest::TestFolder drive, outside;
  pc98::Clock clock;
  pc98::Memory memory;
  Dos dos{{{'A', drive.path()}}, clock};
};

TEST_F(DosRace, OpeningReadsOnlyTheFileInside) {
  const int leaked = leaks([&] {
    uint16_t handle = 0;
    if (dos.open("A:\\MRIDATA\\RD\\X.IM2", 0, handle) != 0) return false;
    std::array<uint8_t, 64> bytes{};
    uint16_t done = 0;
    dos.read(handle, bytes, done);
    dos.close(handle);
    return std::string(bytes.begin(), bytes.begin() + done) != "inside";
  });
  EXPECT_EQ(leaked, 0);
}

TEST_F(DosRace, ListingAndTheFileCheckSeeOnlyTheFolderInside) {
  const uint32_t name = Dos::kDefaultDta + pc98::findArea::kName;
  const uint32_t size = Dos::kDefaultDta + pc98::findArea::kSize;
  const int leaked = leaks([&] {
    bool seen = false;
    for (uint16_t e = dos.findFirst(memory, "A:\\MRIDATA\\RD\\*.*", 0x10); e == 0; e = dos.findNext(memory))
      seen |= std::string(reinterpret_cast<const char*>(memory.data(name))) == "OUTSIDE.IM2";
    if (dos.findFirst(memory, "A:\\MRIDATA\\RD\\X.IM2", 0) == 0) seen |= memory.read16(size) != 6;
    return seen;
  });
  EXPECT_EQ(leaked, 0);
}

TEST_F(DosRace, CreatingMakesNothingOutside) {
  leaks([&] {
    uint16_t handle = 0;
    if (dos.create("A:\\MRIDATA\\RD\\NEW.TXT", handle) == 0) dos.close(handle);
    return false;
  });
  EXPECT_FALSE(fs::exists(outside / "NEW.TXT"));
}

}  // namespace
