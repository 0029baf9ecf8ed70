// The phantom and the bundled pairs as the viewer reads them.
#include <gtest/gtest.h>

#include <algorithm>

#include "import/ImportFixtures.h"
#include "import/Phantom.h"
#include "pairs/DataFiles.h"

namespace importer {
namespace {

using testing::loadPair;
using testing::readBytes;
using testing::runTool;
using testing::sampleAt;
using testing::ScratchDir;

TEST(Phantom, KnownSamplesThroughTheViewersReading) {
  ScratchDir dir;
  auto result = runTool({"--phantom", dir / "PHANTOM"});
  ASSERT_EQ(result.status, 0) << result.err;
  auto p = loadPair(dir / "PHANTOM.IM2");
  struct Case {
    int row, column, sample;
  };
  for (Case c : {Case{0, 0, 0}, Case{15, 255, 4095}, Case{7, 128, 2055}, Case{16, 0, 256}, Case{126, 7, 2016},
                 Case{127, 7, 2032}, Case{250, 3, 4000}, Case{133, 132, 4095}, Case{133, 132 + 14, 3583},
                 Case{133, 132 + 111, 511}, Case{133, 132 + 112, 0}, Case{250, 255, 0}})
    EXPECT_EQ(p.at(c.row, c.column), c.sample) << c.row << "," << c.column;
  EXPECT_EQ(p.maxCount, 4095);
  EXPECT_EQ(p.rows, makePhantom().samples);
}

TEST(BundledData, PhantomMatchesItsDefinition) {
  std::string base = std::string(MRIVIEW_SOURCE_DIR) + "/MRIDATA/PHANTOM.";
  pairs::DataFilePair expected = pairs::layoutPicture(makePhantom());
  EXPECT_EQ(readBytes(base + "IM2"), expected.im2);
  EXPECT_EQ(readBytes(base + "IM3"), expected.im3);
}

TEST(BundledData, BrainSlicesAreWellFormedPairs) {
  for (const char* name : {"BRAINAX1", "BRAINAX2", "BRAINCOR", "BRAINSAG"}) {
    std::string base = std::string(MRIVIEW_SOURCE_DIR) + "/MRIDATA/" + name + ".";
    auto im2 = readBytes(base + "IM2"), im3 = readBytes(base + "IM3");
    ASSERT_EQ(im2.size(), pairs::kDataFileBytes) << name;
    ASSERT_EQ(im3.size(), pairs::kDataFileBytes) << name;
    for (int c = 0; c < kPictureColumns; ++c) EXPECT_EQ(sampleAt(im2, 127, c), sampleAt(im3, 0, c)) << name;
    auto loaded = loadPair(base + "IM2");
    EXPECT_TRUE(
        std::all_of(loaded.rows.begin(), loaded.rows.end(), [](int v) { return v >= 0 && v <= 4095; }));
    EXPECT_GT(loaded.maxCount, 2000) << name;
  }
}

}  // namespace
}  // namespace importer
