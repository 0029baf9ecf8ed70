// Someone with write access to the output folder swaps each temporary file for a link to an outside
// file: over 1,000 files of each format, nothing is written through a link, and every file the run
// says it wrote is the file written.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

#include "ExportFixtures.h"
#include "LinkRacer.h"

namespace exporter {
namespace {

using namespace testing;
namespace fs = std::filesystem;

constexpr int kPairs = 1000;

class Race : public ::testing::TestWithParam<const char*> {};

TEST_P(Race, TemporariesSwappedForLinksAreNeverWrittenThrough) {
  ScratchDir in, out;
  writeTestPair(in, "P0000", codedPicture(false));
  // The same pair under every name: the files take no room.
  for (int n = 1; n < kPairs; ++n) {
    char name[16];
    for (const char* ext : {".IM2", ".IM3"}) {
      std::snprintf(name, sizeof name, "P%04d%s", n, ext);
      fs::create_hard_link(in.path() / (std::string("P0000") + ext), in.path() / name);
    }
  }
  const std::vector<std::string> args{"-q", "--force", "--format", GetParam(), in.path().string(),
                                      out.path().string()};
  ASSERT_EQ(runExport(args).status, 0);
  // Replacing files: each goes in by way of a name, the step that can be raced.
  racing::LinkRacer racer(out.path(), in.path() / "victim");
  auto result = runExport(args);
  racer.stop();
  EXPECT_TRUE(racer.victimUntouched());
  EXPECT_EQ(result.status, 0) << result.err;
  int files = 0;
  for (const auto& entry : fs::directory_iterator(out.path())) files += entry.is_regular_file() && !entry.is_symlink();
  EXPECT_EQ(files, kPairs);
}

INSTANTIATE_TEST_SUITE_P(Formats, Race, ::testing::Values("png", "nii", "nii.gz", "dcm"),
                         [](const auto& info) {
                           std::string name = info.param;
                           return name == "nii.gz" ? std::string("niigz") : name;
                         });

}  // namespace
}  // namespace exporter
