// The data-file pair as the viewer reads it: which picture row lands where.
#include <gtest/gtest.h>

#include "import/ImportFixtures.h"
#include "pairs/DataFiles.h"

namespace pairs {
namespace {

using importer::testing::loadPair;
using importer::testing::readBytes;
using importer::testing::sampleAt;
using importer::testing::ScratchDir;

// Every row and column distinguishable: row r, column c holds 16 r + c / 16.
Picture rowCodedPicture() {
  Picture p;
  for (int r = 0; r < kPictureRows; ++r)
    for (int c = 0; c < kPictureColumns; ++c) p.at(r, c) = static_cast<std::int16_t>(16 * r + c / 16);
  return p;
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

}  // namespace
}  // namespace pairs
