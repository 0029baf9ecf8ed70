/*
 * Checks that a file is replaced completely or not at all, and that placing a new file does not
 * touch an existing name. Each test works in its own folder, where names() lists every entry so
 * that a leftover temporary file would show. SizeLimit makes a write fail partway without needing
 * a full disk.
 */
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "frontend/common/WholeFile.h"

namespace {

namespace fs = std::filesystem;
using frontend::WholeFile;

class WholeFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::path(MRIVIEW_BINARY_DIR) / "whole-file-test" /
          ::testing::UnitTest::GetInstance()->current_test_info()->name();
    // The folder name is the same in each run, so whatever an interrupted run left must go first.
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }

  std::string read(const fs::path& file) const {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }
  // Every name in the folder: nothing half-written may stay behind.
  std::vector<std::string> names() const {
    std::vector<std::string> all;
    for (const auto& entry : fs::directory_iterator(dir)) all.push_back(entry.path().filename().string());
    // Directory order is unspecified; sorting allows comparison with a fixed list.
    std::sort(all.begin(), all.end());
    return all;
  }

  fs::path dir;
};

// A file size limit, as `ulimit -f` sets it, for the life of the object.
class SizeLimit {
 public:
  // The default action of SIGXFSZ ends the process. With the signal ignored, the write fails with
  // "File too large" and the code under test can report it.
  explicit SizeLimit(rlim_t bytes) : previous_(std::signal(SIGXFSZ, SIG_IGN)) {
    ::getrlimit(RLIMIT_FSIZE, &saved_);
    rlimit limit = saved_;
    // Only the soft limit is lowered. The hard limit stays, so the destructor may raise the soft
    // one again without privileges.
    limit.rlim_cur = bytes;
    ::setrlimit(RLIMIT_FSIZE, &limit);
  }
  // The limit goes back before the signal handler, so the default action is not in force while the
  // low limit still applies.
  ~SizeLimit() {
    ::setrlimit(RLIMIT_FSIZE, &saved_);
    std::signal(SIGXFSZ, previous_);
  }

 private:
  rlimit saved_{};
  void (*previous_)(int);
};

TEST_F(WholeFileTest, ReplacesTheFileAndLeavesNothingElse) {
  std::ofstream(dir / "shot.png") << "old";
  std::string error;
  ASSERT_TRUE(frontend::replaceWholeFile(dir / "shot.png", "new picture", error)) << error;
  EXPECT_EQ(read(dir / "shot.png"), "new picture");
  EXPECT_EQ(names(), std::vector<std::string>{"shot.png"});
}

TEST_F(WholeFileTest, WhatCannotBeWrittenWholeLeavesTheOldFileAsItWas) {
  std::ofstream(dir / "shot.png") << "old";
  std::string error;
  {
    // 5000 bytes against a limit of 1000 fails after a part may already be written. The block ends
    // the limit, which holds for the whole process, before the checks below.
    SizeLimit limit(1000);
    EXPECT_FALSE(frontend::replaceWholeFile(dir / "shot.png", std::string(5000, 'x'), error));
  }
  // The message names the file asked for, not a temporary one.
  EXPECT_EQ(error, "cannot write " + (dir / "shot.png").string() + ": File too large");
  EXPECT_EQ(read(dir / "shot.png"), "old");
  EXPECT_EQ(names(), std::vector<std::string>{"shot.png"});
  EXPECT_FALSE(frontend::replaceWholeFile(dir / "missing" / "shot.png", "x", error));
  EXPECT_NE(error.find("No such file or directory"), std::string::npos) << error;
}

TEST_F(WholeFileTest, ALinkKeepsLeadingToTheNewFileAndADeviceIsWrittenThrough) {
  std::ofstream(dir / "real.json") << "old";
  // A relative target is resolved from the link's own folder, so it leads to the real.json beside
  // it.
  fs::create_symlink("real.json", dir / "link.json");
  std::string error;
  ASSERT_TRUE(frontend::replaceWholeFile(dir / "link.json", "new", error)) << error;
  EXPECT_TRUE(fs::is_symlink(dir / "link.json"));
  EXPECT_EQ(read(dir / "real.json"), "new");
  // Putting a new file in place of the name would turn the device into a regular file; the next
  // line checks that it is still a device.
  ASSERT_TRUE(frontend::replaceWholeFile("/dev/null", "bytes", error)) << error;
  EXPECT_TRUE(fs::is_character_file("/dev/null"));
}

TEST_F(WholeFileTest, PlacingNewTakesNoNameThatExistsNotEvenALink) {
  // Lies beside the test folder, not in it, so the link's target cannot appear in names(). It is
  // removed first to make sure the link dangles.
  const fs::path outside = dir.parent_path() / (dir.filename().string() + "-outside");
  fs::remove_all(outside);
  fs::create_symlink(outside, dir / "page-0001.png");
  std::ofstream(dir / "page-0002.png") << "someone else's";
  std::string reason;
  WholeFile file(dir, "page", reason);
  ASSERT_FALSE(file.failed()) << reason;
  // exists() follows links and would call this name free, yet the link itself occupies it.
  EXPECT_EQ(file.placeNew("page-0001.png", reason), WholeFile::Placed::Taken);
  EXPECT_EQ(file.placeNew("page-0002.png", reason), WholeFile::Placed::Taken);
  // The same object is still usable after two refusals, so a caller can try one number after
  // another.
  EXPECT_EQ(file.placeNew("page-0003.png", reason), WholeFile::Placed::Done);
  // Nothing was written through the dangling link.
  EXPECT_FALSE(fs::exists(outside));
  EXPECT_EQ(read(dir / "page-0002.png"), "someone else's");
  EXPECT_EQ(read(dir / "page-0003.png"), "page");
  EXPECT_EQ(names(), (std::vector<std::string>{"page-0001.png", "page-0002.png", "page-0003.png"}));
}

}  // namespace
