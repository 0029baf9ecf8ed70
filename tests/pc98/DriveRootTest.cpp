#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <string>
#include <thread>

#include "pc98/DosTestFolder.h"
#include "pc98/DriveRoot.h"

namespace {

namespace fs = std::filesystem;
using Walk = pc98::DriveRoot::Walk;

std::string readFd(int fd) {
  std::string bytes(64, '\0');
  const ssize_t n = ::read(fd, bytes.data(), bytes.size());
  ::close(fd);
  return bytes.substr(0, n < 0 ? 0 : static_cast<size_t>(n));
}

class DriveRootTest : public ::testing::TestWithParam<Walk> {
 protected:
  DriveRootTest() {
    drive.write("SUB/X.TXT", "inside");
    outside.write("X.TXT", "outside");
    fs::create_directory_symlink(outside.path(), drive / "OUT");
    fs::create_directory_symlink("SUB", drive / "INDIR");
    fs::create_symlink("SUB/X.TXT", drive / "LINK.TXT");
  }

  dostest::TestFolder drive, outside;
};

TEST_P(DriveRootTest, OpensOnlyWhatLiesBeneathWithoutALinkOnTheWay) {
  const pc98::DriveRoot root(drive.path(), GetParam());
  const fs::path outsideName = fs::path("..") / outside.path().filename() / "X.TXT";
  struct Case {
    fs::path path;
    bool opens;
  };
  const Case cases[] = {
      {"SUB/X.TXT", true},  {"OUT/X.TXT", false},        {"INDIR/X.TXT", false},     {"LINK.TXT", false},
      {outsideName, false}, {"SUB/../SUB/X.TXT", false}, {outside / "X.TXT", false}, {"MISSING/X.TXT", false},
  };
  for (const auto& c : cases) {
    const int fd = root.open(c.path, O_RDONLY);
    EXPECT_EQ(fd >= 0, c.opens) << c.path;
    if (fd >= 0) {
      EXPECT_EQ(readFd(fd), "inside") << c.path;
    }
  }
  struct stat info {};
  const int self = root.open("", O_PATH | O_DIRECTORY);
  ASSERT_GE(self, 0);
  EXPECT_EQ(::fstat(self, &info), 0);
  EXPECT_TRUE(S_ISDIR(info.st_mode));
  ::close(self);
}

TEST_P(DriveRootTest, CreatesOnlyANewFileBeneath) {
  const pc98::DriveRoot root(drive.path(), GetParam());
  const int fd = root.open("SUB/NEW.TXT", O_WRONLY | O_CREAT | O_EXCL, 0644);
  ASSERT_GE(fd, 0);
  ::close(fd);
  EXPECT_TRUE(fs::exists(drive / "SUB/NEW.TXT"));
  EXPECT_LT(root.open("OUT/NEW.TXT", O_WRONLY | O_CREAT | O_EXCL, 0644), 0);
  EXPECT_LT(root.open("LINK.TXT", O_WRONLY | O_CREAT, 0644), 0);
  EXPECT_FALSE(fs::exists(outside / "NEW.TXT"));
  EXPECT_EQ(outside.read("X.TXT"), "outside");
}

TEST_P(DriveRootTest, AFolderSwappedForALinkNeverLeadsOutside) {
  const pc98::DriveRoot root(drive.path(), GetParam());
  std::atomic<bool> stop{false};
  std::thread swapper([&] {
    while (!stop)
      ::renameat2(AT_FDCWD, (drive / "SUB").c_str(), AT_FDCWD, (drive / "OUT").c_str(), RENAME_EXCHANGE);
  });
  // A loaded machine can leave the swapper parked on either side for whole time slices, so trials
  // go on until enough opens have met the real folder.
  int opened = 0, leaked = 0;
  for (int i = 0; i < 400000 && (i < 4000 || opened < 100); ++i) {
    const int fd = root.open("SUB/X.TXT", O_RDONLY);
    if (fd < 0) continue;
    ++opened;
    leaked += readFd(fd) != "inside";
  }
  stop = true;
  swapper.join();
  EXPECT_EQ(leaked, 0);
  EXPECT_GT(opened, 0);
}

INSTANTIATE_TEST_SUITE_P(Walks, DriveRootTest, ::testing::Values(Walk::Kernel, Walk::Stepwise),
                         [](const auto& info) { return info.param == Walk::Kernel ? "Kernel" : "Stepwise"; });

}  // namespace
