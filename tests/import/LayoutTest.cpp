// The data-file pair as the viewer reads it: which picture row lands where.
#include <gtest/gtest.h>

#include <algorithm>

#include "ImportFixtures.h"
#include "import/DataFiles.h"
#include "import/Phantom.h"

namespace importer {
namespace {

using testing::loadPair;
using testing::readBytes;
using testing::runTool;
using testing::ScratchDir;

// Every row and column distinguishable: row r, column c holds 16 r + c / 16.
Picture rowCodedPicture() {
  Picture p;
  for (int r = 0; r < kPictureRows; ++r)
    for (int c = 0; c < kPictureColumns; ++c) p.at(r, c) = static_cast<std::int16_t>(16 * r + c / 16);
  return p;
}

int sampleAt(const std::vector<unsigned char>& file, int row, int column) {
  std::size_t at = 512 * row + 2 * column;
  return static_cast<std::int16_t>(file[at] | file[at + 1] << 8);
}

TEST(DataFileLayout, ViewerDrawsPictureRowsInOnePiece) {
  ScratchDir dir;
  Picture picture = rowCodedPicture();
  writePair(resolvePair(dir.path(), "ROWS", false), layoutPicture(picture));
  auto loaded = loadPair(dir / "ROWS.IM2");
  EXPECT_EQ(loaded.rows, picture.samples);
  EXPECT_EQ(loaded.maxCount, 16 * 250 + 15);
}

TEST(DataFileLayout, FilesHoldFullRowsAroundTheDrawnOnes) {
  ScratchDir dir;
  writePair(resolvePair(dir.path(), "ROWS", false), layoutPicture(rowCodedPicture()));
  auto im2 = readBytes(dir / "ROWS.IM2"), im3 = readBytes(dir / "ROWS.IM3");
  ASSERT_EQ(im2.size(), 65536u);
  ASSERT_EQ(im3.size(), 65536u);
  // Row 127 is in both files: the first file's copy is never drawn, the second's is.
  EXPECT_EQ(sampleAt(im2, 127, 255), 16 * 127 + 15);
  EXPECT_EQ(sampleAt(im3, 0, 255), 16 * 127 + 15);
  EXPECT_EQ(sampleAt(im3, 123, 0), 16 * 250);
  for (int row = 124; row < 128; ++row)
    for (int c = 0; c < 256; ++c) ASSERT_EQ(sampleAt(im3, row, c), 0) << row << "," << c;
}

TEST(DataFileLayout, NegativeSamplesAreLittleEndianTwosComplement) {
  ScratchDir dir;
  Picture p;
  p.at(0, 0) = -2;
  p.at(200, 1) = 0x1234;
  writePair(resolvePair(dir.path(), "SIGNED", false), layoutPicture(p));
  auto im2 = readBytes(dir / "SIGNED.IM2"), im3 = readBytes(dir / "SIGNED.IM3");
  EXPECT_EQ(im2[0], 0xFE);
  EXPECT_EQ(im2[1], 0xFF);
  std::size_t at = 512 * (200 - 127) + 2;
  EXPECT_EQ(im3[at], 0x34);
  EXPECT_EQ(im3[at + 1], 0x12);
}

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
  DataFilePair expected = layoutPicture(makePhantom());
  EXPECT_EQ(readBytes(base + "IM2"), expected.im2);
  EXPECT_EQ(readBytes(base + "IM3"), expected.im3);
}

TEST(BundledData, BrainSlicesAreWellFormedPairs) {
  for (const char* name : {"BRAINAX1", "BRAINAX2", "BRAINCOR", "BRAINSAG"}) {
    std::string base = std::string(MRIVIEW_SOURCE_DIR) + "/MRIDATA/" + name + ".";
    auto im2 = readBytes(base + "IM2"), im3 = readBytes(base + "IM3");
    ASSERT_EQ(im2.size(), kDataFileBytes) << name;
    ASSERT_EQ(im3.size(), kDataFileBytes) << name;
    for (int c = 0; c < kPictureColumns; ++c) EXPECT_EQ(sampleAt(im2, 127, c), sampleAt(im3, 0, c)) << name;
    auto loaded = loadPair(base + "IM2");
    EXPECT_TRUE(
        std::all_of(loaded.rows.begin(), loaded.rows.end(), [](int v) { return v >= 0 && v <= 4095; }));
    EXPECT_GT(loaded.maxCount, 2000) << name;
  }
}

}  // namespace
}  // namespace importer
