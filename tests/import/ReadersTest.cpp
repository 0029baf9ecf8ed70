// NIfTI, DICOM and PGM inputs made here, through the tool, back out through the viewer's reading.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <functional>

#include "import/DicomFixtures.h"
#include "import/ImportFixtures.h"

namespace importer {
namespace {

using testing::DicomFields;
using testing::littleEndian;
using testing::loadPair;
using testing::NiftiLayout;
using testing::runTool;
using testing::ScratchDir;

constexpr int kWidth = 256, kHeight = 251;
const std::vector<std::string> kExactRange{"--full-range", "--range", "0", "4095"};

int coded(int a, int b, int c = 0) {
  return (a * 7 + b * 13 + c * 101) % 4096;
}

std::vector<std::int16_t> expectedPicture(const std::function<int(int, int)>& sampleAt) {
  std::vector<std::int16_t> p;
  for (int r = 0; r < kHeight; ++r)
    for (int c = 0; c < kWidth; ++c) p.push_back(static_cast<std::int16_t>(sampleAt(r, c)));
  return p;
}

std::vector<std::int16_t> importAndLoad(const ScratchDir& dir, std::vector<std::string> args) {
  args.push_back(dir / "OUT");
  auto result = runTool(args);
  EXPECT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(result.err, "");
  return loadPair(dir / "OUT.IM2").rows;
}

// --- NIfTI ---

struct NiftiCase {
  const char* name;
  int datatype;
  int bytes;
  float slope, inter;
  std::function<double(int)> raw;  // the stored value for a wanted sample 0-4095
  bool bigEndian = false;
  bool gzip = false;
};

void PrintTo(const NiftiCase& c, std::ostream* os) {
  *os << c.name;
}

template <typename T>
std::vector<unsigned char> encode(const std::vector<double>& values) {
  std::vector<T> typed;
  for (double v : values) typed.push_back(static_cast<T>(v));
  return littleEndian(typed);
}

std::vector<unsigned char> encodeAs(int datatype, const std::vector<double>& v) {
  switch (datatype) {
    case 2:
      return encode<std::uint8_t>(v);
    case 256:
      return encode<std::int8_t>(v);
    case 4:
      return encode<std::int16_t>(v);
    case 512:
      return encode<std::uint16_t>(v);
    case 8:
      return encode<std::int32_t>(v);
    case 16:
      return encode<float>(v);
    default:
      return encode<double>(v);
  }
}

class NiftiRoundTrip : public ::testing::TestWithParam<NiftiCase> {};

// A 256 x 251 x 3 RAS volume: the axial picture is the middle slice seen from the feet.
TEST_P(NiftiRoundTrip, AxialSliceArrivesSampleForSample) {
  const auto& c = GetParam();
  auto stored = [&](int i, int j, int k) { return c.raw(coded(i, j, k)); };
  std::vector<double> raw;
  for (int k = 0; k < 3; ++k)
    for (int j = 0; j < kHeight; ++j)
      for (int i = 0; i < kWidth; ++i) raw.push_back(stored(i, j, k));
  NiftiLayout layout;
  layout.dims[0] = kWidth;
  layout.dims[1] = kHeight;
  layout.dims[2] = 3;
  layout.datatype = c.datatype;
  layout.bytesPerVoxel = c.bytes;
  layout.slope = c.slope;
  layout.inter = c.inter;
  layout.bigEndian = c.bigEndian;
  layout.gzip = c.gzip;
  ScratchDir dir;
  testing::writeNifti(dir / "in.nii", layout, encodeAs(c.datatype, raw));
  auto expected = expectedPicture([&](int r, int col) {
    double v = stored(kWidth - 1 - col, kHeight - 1 - r, 1);
    if (c.slope != 0) v = v * c.slope + c.inter;
    return static_cast<int>(std::clamp(std::round(v), 0.0, 4095.0));
  });
  std::vector<std::string> args{dir / "in.nii"};
  args.insert(args.end(), kExactRange.begin(), kExactRange.end());
  EXPECT_EQ(importAndLoad(dir, args), expected);
}

INSTANTIATE_TEST_SUITE_P(
    Types, NiftiRoundTrip,
    ::testing::Values(NiftiCase{"uint8Scaled", 2, 1, 16, 0, [](int f) { return f / 16; }},
                      NiftiCase{"int8Offset", 256, 1, 1, 64, [](int f) { return f % 128 - 64; }},
                      NiftiCase{"int16Offset", 4, 2, 1, 2000, [](int f) { return f - 2000; }},
                      NiftiCase{"int16BigEndianGzip", 4, 2, 0, 0, [](int f) { return f; }, true, true},
                      NiftiCase{"uint16", 512, 2, 0, 0, [](int f) { return f; }},
                      NiftiCase{"int32Scaled", 8, 4, 0.001f, 0, [](int f) { return f * 1000.0; }},
                      NiftiCase{"float32", 16, 4, 0, 0, [](int f) { return f + 0.25; }, false, true},
                      NiftiCase{"float64Scaled", 64, 8, 4096, 0, [](int f) { return f / 4096.0; }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(NiftiInput, VolumeOfASeriesAndSliceChoice) {
  ScratchDir dir;
  NiftiLayout layout;
  layout.dims[0] = 4;
  layout.dims[1] = 4;
  layout.dims[2] = 2;
  layout.volumes = 2;
  std::vector<std::int16_t> voxels;
  for (int volume = 0; volume < 2; ++volume)
    for (int k = 0; k < 2; ++k)
      for (int n = 0; n < 16; ++n) voxels.push_back(static_cast<std::int16_t>(1000 * volume + 100 * k));
  testing::writeNifti(dir / "series.nii", layout, littleEndian(voxels));
  auto rows = importAndLoad(
      dir, {dir / "series.nii", "--volume", "1", "--slice", "0", "--full-range", "--range", "0", "4095"});
  EXPECT_EQ(rows[125 * kWidth + 128], 1000);
  rows = importAndLoad(
      dir, {dir / "series.nii", "--force", "--volume", "1", "--full-range", "--range", "0", "4095"});
  EXPECT_EQ(rows[125 * kWidth + 128], 1100) << "the default slice is the middle one";
}

// Columns 0-1 of a 4 x 4 slice hold 0, columns 2-3 hold 2000; the picture shows column 3 on the left.
TEST(NiftiInput, MappingPutsTheRangeWhereTheStartUpWindowShowsIt) {
  ScratchDir dir;
  NiftiLayout layout;
  layout.dims[0] = layout.dims[1] = 4;
  std::vector<std::int16_t> voxels;
  for (int n = 0; n < 16; ++n) voxels.push_back(n % 4 < 2 ? 0 : 2000);
  testing::writeNifti(dir / "in.nii", layout, littleEndian(voxels));
  struct Case {
    std::vector<std::string> options;
    int bright, dark;
    const char* summary;
  };
  for (const Case& c : {Case{{}, 2500, 500, "values 0 to 2000 as 500 to 2500"},
                        Case{{"--range", "0", "4000"}, 1500, 500, "values 0 to 4000 as 500 to 2500"},
                        Case{{"--range", "1000", "1500"}, 4095, 0, "values 1000 to 1500 as 500 to 2500"},
                        Case{{"--full-range"}, 4095, 0, "values 0 to 2000 as 0 to 4095"}}) {
    std::vector<std::string> args{dir / "in.nii", dir / "OUT", "--force"};
    args.insert(args.end(), c.options.begin(), c.options.end());
    auto result = runTool(args);
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_NE(result.out.find(c.summary), std::string::npos) << result.out;
    auto picture = loadPair(dir / "OUT.IM2");
    EXPECT_EQ(picture.at(125, 10), c.bright) << c.summary;
    EXPECT_EQ(picture.at(125, 245), c.dark) << c.summary;
  }
}

TEST(NiftiInput, VoxelSizesKeepTheAspect) {
  ScratchDir dir;
  NiftiLayout layout;
  layout.dims[0] = 128;
  layout.dims[1] = 251;
  layout.pixdim[0] = layout.sformDiagonal[0] = 2;
  testing::writeNifti(dir / "wide.nii", layout, littleEndian(std::vector<std::int16_t>(128 * 251, 3000)));
  auto rows = importAndLoad(dir, {dir / "wide.nii", "--full-range", "--range", "0", "4095"});
  EXPECT_EQ(rows, std::vector<std::int16_t>(kWidth * kHeight, 3000));
}

// --- DICOM ---

struct DicomCase {
  const char* name;
  DicomFields layout;
  std::function<int(int, int)> stored;
  std::vector<std::string> range;
  std::function<int(int, int)> expected;
};

void PrintTo(const DicomCase& c, std::ostream* os) {
  *os << c.name;
}

class DicomRoundTrip : public ::testing::TestWithParam<DicomCase> {};

TEST_P(DicomRoundTrip, PictureArrivesAsStored) {
  const auto& c = GetParam();
  ScratchDir dir;
  testing::writeDicom(dir / "in.dcm", c.layout, c.stored);
  std::vector<std::string> args{dir / "in.dcm", "--full-range", "--range"};
  args.insert(args.end(), c.range.begin(), c.range.end());
  EXPECT_EQ(importAndLoad(dir, args), expectedPicture(c.expected));
}

int even(int r, int c) {
  return 2 * (coded(c, r) / 2);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, DicomRoundTrip,
    ::testing::Values(DicomCase{"twelveBit",
                                {},
                                [](int r, int c) { return coded(c, r); },
                                {"0", "4095"},
                                [](int r, int c) { return coded(c, r); }},
                      DicomCase{"eightBit",
                                {.bitsAllocated = 8, .bitsStored = 8},
                                [](int r, int c) { return (r + c) % 256; },
                                {"0", "255"},
                                [](int r, int c) {
                                  return static_cast<int>(std::lround((r + c) % 256 * 4095.0 / 255));
                                }},
                      DicomCase{"rescaled",
                                {.bitsStored = 16, .rescaleSlope = "2", .rescaleIntercept = "-100"},
                                [](int r, int c) { return even(r, c) / 2 + 50; },
                                {"0", "4095"},
                                even},
                      DicomCase{"monochrome1",
                                {.photometric = "MONOCHROME1"},
                                [](int r, int c) { return coded(c, r); },
                                {"0", "4095"},
                                [](int r, int c) { return 4095 - coded(c, r); }},
                      // Columns twice as far apart as rows: 128 columns fill the width.
                      DicomCase{"pixelSpacing",
                                {.columns = 128, .pixelSpacing = "1\\2"},
                                [](int, int) { return 1000; },
                                {"0", "4095"},
                                [](int, int) { return 1000; }},
                      DicomCase{"squareWithoutSpacing",
                                {.columns = 128},
                                [](int, int) { return 1000; },
                                {"0", "4095"},
                                [](int, int c) { return c >= 64 && c < 192 ? 1000 : 0; }}),
    [](const auto& info) { return std::string(info.param.name); });

// --- PGM ---

struct PgmCase {
  const char* name;
  std::string header;
  std::function<std::string(int, int)> sample;
  std::vector<std::string> range;
  std::function<int(int, int)> expected;
};

void PrintTo(const PgmCase& c, std::ostream* os) {
  *os << c.name;
}

class PgmRoundTrip : public ::testing::TestWithParam<PgmCase> {};

TEST_P(PgmRoundTrip, PictureArrivesAsStored) {
  const auto& c = GetParam();
  ScratchDir dir;
  {
    std::ofstream out(dir / "in.pgm", std::ios::binary);
    out << c.header;
    for (int r = 0; r < kHeight; ++r)
      for (int col = 0; col < kWidth; ++col) out << c.sample(r, col);
  }
  std::vector<std::string> args{dir / "in.pgm", "--full-range", "--range"};
  args.insert(args.end(), c.range.begin(), c.range.end());
  EXPECT_EQ(importAndLoad(dir, args), expectedPicture(c.expected));
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, PgmRoundTrip,
    ::testing::Values(PgmCase{"binary8",
                              "P5\n# made by a test\n256 251\n255\n",
                              [](int r, int c) { return std::string(1, static_cast<char>((r + c) % 256)); },
                              {"0", "255"},
                              [](int r, int c) {
                                return static_cast<int>(std::lround((r + c) % 256 * 4095.0 / 255));
                              }},
                      PgmCase{"binary16",
                              "P5 256 251 4095\n",
                              [](int r, int c) {
                                int v = coded(c, r);
                                return std::string{static_cast<char>(v >> 8), static_cast<char>(v & 0xFF)};
                              },
                              {"0", "4095"},
                              [](int r, int c) { return coded(c, r); }},
                      PgmCase{"plain",
                              "P2\n256 251 # size\n4095\n",
                              [](int r, int c) { return std::to_string(coded(c, r)) + " "; },
                              {"0", "4095"},
                              [](int r, int c) { return coded(c, r); }}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace importer
