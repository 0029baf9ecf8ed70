// Files that appear while --all runs: never replaced without --force, and a pair that cannot be
// completed is taken back whole.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <thread>

#include "import/ImportFixtures.h"
#include "pairs/Placement.h"
#include "LinkRacer.h"

namespace importer {
namespace {

using testing::readBytes;
using testing::runTool;
using testing::ScratchDir;
using testing::writeBytes;
namespace fs = std::filesystem;

constexpr int kSlices = 250;

// A 4 x 4 x 250 volume, --all into B000..B249; meddle(dir) runs once the first pair is there.
testing::RunResult runWhile(const ScratchDir& dir, const std::vector<std::string>& extra,
                            const std::function<void()>& meddle) {
  testing::NiftiLayout layout;
  layout.dims[0] = layout.dims[1] = 4;
  layout.dims[2] = kSlices;
  testing::writeNifti(dir / "vol.nii", layout, std::vector<unsigned char>(16 * 2 * kSlices, 1));
  std::atomic<bool> finished = false;
  std::thread intruder([&] {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!fs::exists(dir / "B000.IM3") && !finished && std::chrono::steady_clock::now() < deadline) {
    }
    meddle();
  });
  std::vector<std::string> args{dir / "vol.nii", dir / "B", "--all", "-q"};
  args.insert(args.end(), extra.begin(), extra.end());
  auto result = runTool(args);
  finished = true;
  intruder.join();
  return result;
}

TEST(PairPlacement, AFileMadeDuringTheRunIsNeverReplaced) {
  ScratchDir dir;
  auto result = runWhile(dir, {}, [&] { writeBytes(dir / "B249.IM3", {7}); });
  EXPECT_EQ(result.status, 1);
  EXPECT_NE(result.err.find("B249.IM3 exists (use --force to replace it)"), std::string::npos) << result.err;
  EXPECT_EQ(readBytes(dir / "B249.IM3"), std::vector<unsigned char>{7});
  EXPECT_FALSE(fs::exists(dir / "B249.IM2")) << "half a pair left behind";
  EXPECT_TRUE(fs::exists(dir / "B248.IM3"));
}

TEST(PairPlacement, WithForceAPairThatCannotBeCompletedRestoresWhatItReplaced) {
  ScratchDir dir;
  writeBytes(dir / "B249.IM2", {5});
  auto result = runWhile(dir, {"--force"}, [&] { fs::create_directory(dir / "B249.IM3"); });
  EXPECT_EQ(result.status, 1);
  EXPECT_NE(result.err.find("B249.IM3 is not a file"), std::string::npos) << result.err;
  EXPECT_EQ(readBytes(dir / "B249.IM2"), std::vector<unsigned char>{5});
  EXPECT_TRUE(fs::is_directory(dir / "B249.IM3"));
  for (const auto& entry : fs::directory_iterator(dir.path()))
    EXPECT_FALSE(entry.path().filename().string().starts_with(".")) << entry.path();
}

// A temporary swapped for a link to an outside file is never written through, and never left in
// place of a pair: each of the 1,000 files is the one written, or the run says it is not.
TEST(PairPlacement, TemporariesSwappedForLinksAreNeverWrittenThrough) {
  ScratchDir dir;
  constexpr int kPairs = 500;
  testing::NiftiLayout layout;
  layout.dims[0] = layout.dims[1] = 4;
  layout.dims[2] = kPairs;
  testing::writeNifti(dir / "vol.nii", layout, std::vector<unsigned char>(16 * 2 * kPairs, 1));
  fs::create_directory(dir / "out");
  std::vector<std::string> args{dir / "vol.nii", dir / "out/B", "--all", "--one-folder", "-q", "--force"};
  ASSERT_EQ(runTool(args).status, 0);
  // Replacing files: each goes in by way of a name, the step that can be raced.
  racing::LinkRacer racer(dir / "out", dir / "victim");
  auto result = runTool(args);
  racer.stop();
  EXPECT_TRUE(racer.victimUntouched());
  int links = 0, missing = 0;
  for (int n = 0; n < kPairs; ++n)
    for (const char* ext : {".IM2", ".IM3"}) {
      char name[16];
      std::snprintf(name, sizeof name, "B%03d%s", n, ext);
      auto status = fs::symlink_status(dir.path() / "out" / name);
      links += fs::is_symlink(status);
      missing += !fs::exists(status);
    }
  if (result.status == 0) {
    EXPECT_EQ(links + missing, 0) << result.err;
  } else {
    EXPECT_NE(result.err.find("its temporary file was replaced by another"), std::string::npos) << result.err;
  }
}

// A kill between naming a temporary and renaming it over the file it replaces leaves the name; the
// next file written into that folder removes it, but never one a live run holds, nor anything else.
TEST(PairPlacement, AKilledRunsTemporaryGoesWithTheNextFileWrittenThere) {
  ScratchDir dir;
  writeBytes(dir / ".mriview-0123456789abcdef", {1});
  writeBytes(dir / ".mriview-Ab12Cd", {2});
  writeBytes(dir / ".mriview-notes", {3});
  writeBytes(dir / "outside", {4});
  fs::create_symlink(dir / "outside", dir / ".mriview-fedcba9876543210");
  writeBytes(dir / ".mriview-a1a1a1a1a1a1a1a1", {5});
  int held = open((dir / ".mriview-a1a1a1a1a1a1a1a1").c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_EQ(flock(held, LOCK_EX), 0);
  pairs::writeFile(dir / "NEW.IM2", {9}, false);
  close(held);
  EXPECT_FALSE(fs::exists(dir / ".mriview-0123456789abcdef"));
  EXPECT_FALSE(fs::exists(dir / ".mriview-Ab12Cd"));
  EXPECT_TRUE(fs::exists(dir / ".mriview-a1a1a1a1a1a1a1a1")) << "a live run's temporary was removed";
  EXPECT_TRUE(fs::exists(dir / ".mriview-notes"));
  EXPECT_TRUE(fs::is_symlink(fs::symlink_status(dir / ".mriview-fedcba9876543210")));
  EXPECT_EQ(readBytes(dir / "outside"), std::vector<unsigned char>{4});
  EXPECT_EQ(readBytes(dir / "NEW.IM2"), std::vector<unsigned char>{9});
}

}  // namespace
}  // namespace importer
