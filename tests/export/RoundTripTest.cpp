// Pairs out to each format and back through mriview-import --as-stored, byte for byte.
#include <gtest/gtest.h>

#include "export/ExportFixtures.h"

namespace exporter {
namespace {

using namespace testing;

struct Case {
  const char* file;
  bool negatives;
};

void PrintTo(const Case& c, std::ostream* os) {
  *os << c.file;
}

class RoundTrip : public ::testing::TestWithParam<Case> {};

TEST_P(RoundTrip, PairComesBackByteForByte) {
  ScratchDir dir;
  std::string im2 = writeTestPair(dir, "SOURCE", codedPicture(GetParam().negatives));
  auto exported = runExport({im2, dir / GetParam().file});
  ASSERT_EQ(exported.status, 0) << exported.err;
  auto imported = importAsStored(dir / GetParam().file, dir / "BACK");
  ASSERT_EQ(imported.status, 0) << imported.err;
  EXPECT_EQ(readBytes(dir / "BACK.IM2"), readBytes(im2));
  EXPECT_EQ(readBytes(dir / "BACK.IM3"), readBytes(dir / "SOURCE.IM3"));
}

INSTANTIATE_TEST_SUITE_P(Formats, RoundTrip,
                         ::testing::Values(Case{"slice.nii", true}, Case{"slice.nii.gz", true},
                                           Case{"slice.dcm", true}, Case{"slice.png", false},
                                           Case{"SLICE.NII.GZ", true}));

TEST(RoundTripStack, EachSliceIsItsPairInNameOrder) {
  ScratchDir pairsDir, out;
  std::vector<std::string> firstFiles;
  for (const char* name : {"C", "A", "B"}) {
    pairs::Picture p = codedPicture(true);
    p.at(0, 0) = static_cast<std::int16_t>(name[0]);
    firstFiles.push_back(writeTestPair(pairsDir, name, p));
  }
  auto exported = runExport({"--stack", "--spacing", "2.5", pairsDir.path().string(), out / "stack.nii.gz"});
  ASSERT_EQ(exported.status, 0) << exported.err;
  EXPECT_NE(exported.out.find("3 slices, A.IM2 (slice 0) to C.IM2"), std::string::npos) << exported.out;
  for (int slice = 0; slice < 3; ++slice) {
    std::string name = std::string(1, static_cast<char>('A' + slice));
    auto imported = importAsStored(out / "stack.nii.gz", out / name, {"--slice", std::to_string(slice)});
    ASSERT_EQ(imported.status, 0) << imported.err;
    EXPECT_EQ(readBytes(out / (name + ".IM2")), readBytes(pairsDir / (name + ".IM2"))) << name;
    EXPECT_EQ(readBytes(out / (name + ".IM3")), readBytes(pairsDir / (name + ".IM3"))) << name;
  }
}

// The viewer never draws the first file's row 127 nor the second's rows 124-127; an export keeps
// them below the picture all the same, so a hand-made pair comes back byte for byte.
TEST(RoundTripUndrawnRows, EveryStoredSampleComesBack) {
  ScratchDir dir;
  pairs::Picture picture = codedPicture(false);
  std::string im2 = writeTestPair(dir, "SOURCE", picture);
  auto first = readBytes(im2), second = readBytes(dir / "SOURCE.IM3");
  std::fill(first.begin() + 127 * 512, first.end(), 0x5A);
  std::fill(second.begin() + 124 * 512, second.end(), 0xA5);
  writeBytes(dir / "JUNK.IM2", first);
  writeBytes(dir / "JUNK.IM3", second);
  ASSERT_EQ(runExport({dir / "JUNK.IM2", dir / "junk.nii"}).status, 0);
  ASSERT_EQ(importAsStored(dir / "junk.nii", dir / "BACK").status, 0);
  EXPECT_EQ(readBytes(dir / "BACK.IM2"), first);
  EXPECT_EQ(readBytes(dir / "BACK.IM3"), second);
  // A pair the importer made goes out as the drawn picture alone.
  ASSERT_EQ(runExport({im2, dir / "plain.nii"}).status, 0);
  EXPECT_EQ(readBytes(dir / "plain.nii").size(), 352u + 256 * 251 * 2);
}

}  // namespace
}  // namespace exporter
