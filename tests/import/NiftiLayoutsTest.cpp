// NIfTI-2, NIfTI-1 pairs and Analyze 7.5, as nibabel writes them (tests/fixtures/import).
#include <gtest/gtest.h>

#include <filesystem>

#include "import/ImportFixtures.h"

namespace importer {
namespace {

using testing::runTool;
using testing::ScratchDir;

const std::string kFixtures = std::string(MRIVIEW_FIXTURES) + "/import/";

int stored(int i, int j, int k) {
  return 1000 * k + 100 * j + 10 * i + 5;
}

struct Layout {
  const char* name;
  const char* input;
  bool leftAtIncreasingX;  // Analyze's convention
};

void PrintTo(const Layout& c, std::ostream* os) {
  *os << c.name;
}

class NiftiLayouts : public ::testing::TestWithParam<Layout> {};

// The 4 x 3 x 2 volume's upper axial slice, centred in the picture as stored.
TEST_P(NiftiLayouts, AxialSliceArrivesOriented) {
  ScratchDir dir;
  auto result = runTool({kFixtures + GetParam().input, dir / "OUT", "--as-stored", "--slice", "1"});
  ASSERT_EQ(result.status, 0) << result.err;
  auto picture = testing::loadPair(dir / "OUT.IM2");
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 4; ++c) {
      int i = GetParam().leftAtIncreasingX ? c : 3 - c;
      EXPECT_EQ(picture.at(124 + r, 126 + c), stored(i, 2 - r, 1)) << "row " << r << " column " << c;
    }
}

INSTANTIATE_TEST_SUITE_P(Files, NiftiLayouts,
                         ::testing::Values(Layout{"nifti2", "nifti2.nii", false},
                                           Layout{"nifti2BigEndianGzip", "nifti2-big.nii.gz", false},
                                           Layout{"nifti1Pair", "pair.hdr", false},
                                           Layout{"nifti1PairByItsImage", "pair.img", false},
                                           Layout{"analyze", "analyze.hdr", true},
                                           Layout{"analyzeByItsImage", "analyze.img", true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(NiftiLayouts, HeaderWithoutItsImageIsRefused) {
  ScratchDir dir;
  std::filesystem::copy_file(kFixtures + "analyze.hdr", dir / "lone.hdr");
  auto result = runTool({dir / "lone.hdr", dir / "OUT"});
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.err, "mriview-import: " + (dir / "lone.hdr") + ": no .img file beside the header\n");
}

TEST(NiftiLayouts, ShortImageIsTruncated) {
  ScratchDir dir;
  std::filesystem::copy_file(kFixtures + "pair.hdr", dir / "short.hdr");
  auto image = testing::readBytes(kFixtures + "pair.img");
  image.resize(image.size() - 2);
  testing::writeBytes(dir / "short.img", image);
  auto result = runTool({dir / "short.hdr", dir / "OUT"});
  EXPECT_EQ(result.status, 1);
  EXPECT_NE(result.err.find("file is truncated"), std::string::npos) << result.err;
}

}  // namespace
}  // namespace importer
