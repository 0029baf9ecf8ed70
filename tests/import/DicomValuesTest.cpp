// What a DICOM image's samples hold once in the volume: bits taken from their place, signs, the
// rescale applied exactly, frames of a compressed multi-frame file each in its place.
#include <gtest/gtest.h>

#include <functional>

#include "import/DicomFixtures.h"
#include "import/ImportFixtures.h"
#include "import/InputReader.h"

namespace importer {
namespace {

using testing::DicomFields;
using testing::ScratchDir;

double valueAt(const Volume& v, int i, int j, int k) {
  return std::visit([&](const auto& stored) { return double{v.voxels.value(stored[v.index(i, j, k)])}; },
                    v.voxels.stored);
}

int ramp(int r, int c) {
  return 40 * r + 3 * c;
}

// Positive and negative, within 12 bits.
int signedRamp(int r, int c) {
  return 300 * r + 7 * c - 900;
}

struct ValueCase {
  const char* name;
  DicomFields fields;
  std::function<int(int, int)> stored;  // the bits written
  std::function<double(int, int)> value;
};

void PrintTo(const ValueCase& c, std::ostream* os) {
  *os << c.name;
}

DicomFields small(DicomFields s) {
  s.columns = 5;
  s.rows = 3;
  return s;
}

class DicomValues : public ::testing::TestWithParam<ValueCase> {};

TEST_P(DicomValues, AreTheSamplesTheHeaderDescribes) {
  ScratchDir dir;
  testing::writeDicom(dir / "in.dcm", GetParam().fields, GetParam().stored);
  Volume v = readInput({dir / "in.dcm"}, {});
  ASSERT_EQ(v.dims, (std::array<int, 3>{5, 3, 1}));
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 5; ++c) EXPECT_EQ(valueAt(v, c, r, 0), GetParam().value(r, c)) << r << "," << c;
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, DicomValues,
    ::testing::Values(ValueCase{"highBitAtTheTop", small({.highBit = 15}),
                                [](int r, int c) { return ramp(r, c) << 4 | 0xA; },
                                [](int r, int c) { return ramp(r, c); }},
                      ValueCase{"signedWithBitsAboveTheHighBit", small({.isSigned = true}),
                                [](int r, int c) { return (signedRamp(r, c) & 0xFFF) | 0xA000; },
                                [](int r, int c) { return signedRamp(r, c); }},
                      ValueCase{"fractionalRescale",
                                small({.rescaleSlope = "0.5", .rescaleIntercept = "0.25"}), ramp,
                                [](int r, int c) { return ramp(r, c) * 0.5 + 0.25; }},
                      ValueCase{"eightBitsOddCount", small({.bitsAllocated = 8, .bitsStored = 8}), ramp,
                                [](int r, int c) { return ramp(r, c); }}),
    [](const auto& info) { return std::string(info.param.name); });

// Each frame its own codestream, decoded into its own slice (GDCM's encoder renumbers the
// positions from the first, so the frames stay in file order).
TEST(DicomValues, MultiFrameJpeg2000FramesInPlace) {
  ScratchDir dir;
  DicomFields fields{.columns = 64, .rows = 48, .orientation = "1\\0\\0\\0\\1\\0"};
  std::vector<testing::EnhancedFrame> frames{
      {"0\\0\\0", "1", "0"}, {"0\\0\\3", "1", "0"}, {"0\\0\\6", "1", "0"}};
  auto pixel = [](int f, int r, int c) { return 1000 * f + ramp(r, c); };
  testing::writeEnhancedDicom(dir / "in.dcm", fields, frames, pixel);
  testing::compress(dir / "in.dcm", testing::Compression::Jpeg2000Lossless);
  Volume v = readInput({dir / "in.dcm"}, {});
  ASSERT_EQ(v.dims, (std::array<int, 3>{64, 48, 3}));
  ASSERT_TRUE(std::holds_alternative<importer::Samples<std::uint16_t>>(v.voxels.stored));
  int wrong = 0;
  for (int k = 0; k < 3; ++k)
    for (int r = 0; r < 48; ++r)
      for (int c = 0; c < 64; ++c) wrong += valueAt(v, c, r, k) != pixel(k, r, c);
  EXPECT_EQ(wrong, 0);
}

}  // namespace
}  // namespace importer
