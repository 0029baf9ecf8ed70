// DICOM series: folders and lists of files, stacked by position, cut in any plane; enhanced MR
// images with their per-frame values.
#include <gtest/gtest.h>

#include <malloc.h>

#include <filesystem>

#include "import/DicomFixtures.h"
#include "import/ImportFixtures.h"
#include "import/InputReader.h"

namespace importer {
namespace {

using testing::DicomFields;
using testing::runTool;
using testing::ScratchDir;

constexpr const char* kAxialCosines = "1\\0\\0\\0\\1\\0";
// Columns toward posterior, rows toward the feet: how scanners store a sagittal image.
constexpr const char* kSagittalCosines = "0\\1\\0\\0\\0\\-1";

// Slice s of a series: every pixel tells where it came from.
int coded(int s, int r, int c) {
  return 1000 * s + 100 * r + 10 * c + 5;
}

DicomFields sliceSpec(const char* orientation, const std::string& position, int instance) {
  DicomFields s;
  s.columns = 4;
  s.rows = 3;
  s.orientation = orientation;
  s.position = position;
  s.seriesUid = "1.2.826.0.1.3680043.2.1143.7";
  s.seriesNumber = 7;
  s.description = "t1_se_sag";
  s.instance = instance;
  return s;
}

// Three sagittal slices 5 mm apart, from the patient's right (x -5) to the left (x 5), written
// in an order that is neither their position nor their instance number.
void writeSagittalSeries(const std::string& dir) {
  for (int s : {2, 0, 1}) {
    DicomFields fields = sliceSpec(kSagittalCosines, std::to_string(5 * (s - 1)) + "\\-20\\30", 3 - s);
    testing::writeDicom(dir + "/IM" + std::to_string(10 - s), fields,
                        [&](int r, int c) { return coded(s, r, c); });
  }
}

// The picture's block of w x h pixels in the middle, as stored samples.
std::vector<int> middle(const std::string& im2, int w, int h) {
  auto picture = testing::loadPair(im2);
  std::vector<int> block;
  for (int r = 0; r < h; ++r)
    for (int c = 0; c < w; ++c) block.push_back(picture.at((251 - h) / 2 + r, (256 - w) / 2 + c));
  return block;
}

TEST(DicomSeries, FolderIsCutInItsOwnPlaneByDefault) {
  ScratchDir dir;
  std::filesystem::create_directory(dir / "sag");
  writeSagittalSeries(dir / "sag");
  auto result = runTool({dir / "sag", dir / "OUT", "--as-stored"});
  ASSERT_EQ(result.status, 0) << result.err;
  EXPECT_NE(result.out.find("sagittal slice 1 of 0-2"), std::string::npos) << result.out;
  std::vector<int> expected;
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 4; ++c) expected.push_back(coded(1, r, c));
  EXPECT_EQ(middle(dir / "OUT.IM2", 4, 3), expected);
}

// Axial pictures: patient's right on the left (slice 0), anterior at the top (column 0 of the
// sagittal images); axial slice 0 lies nearest the feet: the images' bottom row.
TEST(DicomSeries, SagittalSeriesReslicedToAxial) {
  ScratchDir dir;
  writeSagittalSeries(dir.path().string());
  std::vector<std::string> files;
  for (const auto& name : dir.names()) files.push_back(dir / name);
  files.push_back(dir / "OUT");
  files.insert(files.end(), {"--as-stored", "--plane", "axial", "--slice", "0"});
  auto result = runTool(files);
  ASSERT_EQ(result.status, 0) << result.err;
  EXPECT_NE(result.out.find("axial slice 0 of 0-2"), std::string::npos) << result.out;
  std::vector<int> expected;
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 3; ++c) expected.push_back(coded(c, 2, r));
  EXPECT_EQ(middle(dir / "OUT.IM2", 3, 4), expected);
}

TEST(DicomSeries, OneImageIsNamedByItsPlane) {
  ScratchDir dir;
  testing::writeDicom(dir / "one.dcm", sliceSpec(kSagittalCosines, "0\\0\\0", 1),
                      [](int r, int c) { return coded(0, r, c); });
  auto result = runTool({dir / "one.dcm", dir / "OUT", "--as-stored"});
  ASSERT_EQ(result.status, 0) << result.err;
  EXPECT_NE(result.out.find(": sagittal image, samples as stored"), std::string::npos) << result.out;
}

TEST(DicomSeries, SeveralSeriesAreListedAndOneIsChosen) {
  ScratchDir dir;
  writeSagittalSeries(dir.path().string());
  for (int s = 0; s < 2; ++s) {
    DicomFields axial = sliceSpec(kAxialCosines, "0\\0\\" + std::to_string(s), s + 1);
    axial.seriesUid = "1.2.826.0.1.3680043.2.1143.3";
    axial.seriesNumber = 3;
    axial.description = "t2_tse_tra";
    testing::writeDicom(dir / ("AX" + std::to_string(s)), axial, [&](int, int) { return 2000 + s; });
  }
  auto listed = runTool({dir.path().string(), dir / "OUT"});
  EXPECT_EQ(listed.status, 1);
  EXPECT_EQ(listed.out, "series 3: t2_tse_tra, 2 images\nseries 7: t1_se_sag, 3 images\n");
  EXPECT_EQ(listed.err,
            "mriview-import: " + dir.path().string() + ": holds 2 series; choose one with --series N\n");

  auto chosen = runTool({dir.path().string(), dir / "OUT", "--series", "3", "--slice", "1", "--as-stored"});
  ASSERT_EQ(chosen.status, 0) << chosen.err;
  EXPECT_NE(chosen.out.find("axial slice 1 of 0-1"), std::string::npos) << chosen.out;
  EXPECT_EQ(middle(dir / "OUT.IM2", 4, 3), std::vector<int>(12, 2001));
}

// Slices 4 mm apart with the one at 8 mm missing: the gap is a slice of zeros, whatever the memory
// under it held, and the others hold their images.
TEST(DicomSeries, AGapIsASliceOfZeros) {
  ScratchDir dir;
  for (int z : {0, 4, 12}) {
    DicomFields axial = sliceSpec(kAxialCosines, "0\\0\\" + std::to_string(z), z + 1);
    testing::writeDicom(dir / ("AX" + std::to_string(z)), axial, [&](int r, int c) { return coded(z / 4, r, c); });
  }
  // New memory comes filled with a pattern (glibc; AddressSanitizer fills it anyway).
  mallopt(M_PERTURB, 0xA5);
  Volume v = readInput({dir.path().string()}, {});
  mallopt(M_PERTURB, 0);
  ASSERT_EQ(v.dims, (std::array<int, 3>{4, 3, 4}));
  std::visit(
      [&](const auto& stored) {
        for (int k = 0; k < 4; ++k)
          for (int n = 0; n < 12; ++n)
            ASSERT_EQ(stored[static_cast<std::size_t>(12 * k + n)], k == 2 ? 0 : coded(k, n / 4, n % 4))
                << "slice " << k << ", sample " << n;
      },
      v.voxels.stored);
}

// A second echo at every position, later in instance order: --volume 1 takes it.
TEST(DicomSeries, ImagesAtOnePositionAreVolumes) {
  ScratchDir dir;
  writeSagittalSeries(dir.path().string());
  for (int s = 0; s < 3; ++s) {
    DicomFields fields = sliceSpec(kSagittalCosines, std::to_string(5 * (s - 1)) + "\\-20\\30", 10 + s);
    testing::writeDicom(dir / ("E2" + std::to_string(s)), fields,
                        [&](int r, int c) { return coded(s, r, c) + 500; });
  }
  auto result = runTool({dir.path().string(), dir / "OUT", "--as-stored", "--volume", "1", "-q"});
  ASSERT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(middle(dir / "OUT.IM2", 4, 3).front(), coded(1, 0, 0) + 500);
  auto beyond = runTool({dir.path().string(), dir / "OUT", "--volume", "2"});
  EXPECT_NE(beyond.err.find("volume 2 out of range (the series has 2 at each position, from 0)"),
            std::string::npos)
      << beyond.err;
}

// A study folder as archives hand it out: subfolders, notes, a colour screenshot.
TEST(DicomSeries, FolderPassesOverWhatHoldsNoMonochromeImage) {
  ScratchDir dir;
  std::filesystem::create_directories(dir / "study/se1");
  writeSagittalSeries(dir / "study/se1");
  testing::writeBytes(dir / "study/README.txt", std::vector<unsigned char>(300, 'x'));
  DicomFields rgb;
  rgb.bitsAllocated = rgb.bitsStored = 8;
  rgb.photometric = "RGB";
  rgb.samplesPerPixel = 3;
  testing::writeDicom(dir / "study/shot.dcm", rgb, [](int, int) { return 9; });
  auto result = runTool({dir / "study", dir / "OUT", "--as-stored", "-q"});
  ASSERT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(middle(dir / "OUT.IM2", 4, 3).front(), coded(1, 0, 0));
}

TEST(DicomSeries, DamagedFileInAFolderIsNamed) {
  ScratchDir dir;
  writeSagittalSeries(dir.path().string());
  auto bytes = testing::readBytes(dir / "IM9");
  bytes.resize(200);
  testing::writeBytes(dir / "IM9", bytes);
  auto result = runTool({dir.path().string(), dir / "OUT"});
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.err, "mriview-import: " + dir.path().string() + ": IM9: DICOM file is truncated\n");
}

TEST(DicomSeries, FolderWithoutImagesSaysSo) {
  ScratchDir dir;
  std::filesystem::create_directory(dir / "empty");
  auto result = runTool({dir / "empty", dir / "OUT"});
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.err, "mriview-import: " + (dir / "empty") + ": no DICOM images found\n");
}

struct Mixed {
  const char* name;
  DicomFields odd;
  std::string message;
};

void PrintTo(const Mixed& c, std::ostream* os) {
  *os << c.name;
}

class MixedSeries : public ::testing::TestWithParam<Mixed> {};

TEST_P(MixedSeries, IsRefusedSayingWhy) {
  ScratchDir dir;
  writeSagittalSeries(dir.path().string());
  testing::writeDicom(dir / "ODD", GetParam().odd, [](int, int) { return 1; });
  auto result = runTool({dir.path().string(), dir / "OUT"});
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.err, "mriview-import: " + dir.path().string() + ": " + GetParam().message + "\n");
  EXPECT_EQ(dir.names().size(), 4u);
}

DicomFields wider() {
  DicomFields s = sliceSpec(kSagittalCosines, "10\\-20\\30", 9);
  s.columns = 5;
  return s;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MixedSeries,
    ::testing::Values(Mixed{"sizes", wider(), "the series mixes image sizes (4 x 3 and 5 x 3)"},
                      Mixed{"orientations", sliceSpec(kAxialCosines, "10\\-20\\30", 9),
                            "the series mixes orientations (its images lie in different planes)"},
                      Mixed{"unevenRepeats", sliceSpec(kSagittalCosines, "0\\-20\\30", 9),
                            "the series holds different numbers of images at its positions (1 and 2)"}),
    [](const auto& info) { return std::string(info.param.name); });

// Frames stored out of order, each with its own rescale; columns 2 mm apart.
TEST(EnhancedDicom, FramesSortedRescaledAndSpaced) {
  ScratchDir dir;
  DicomFields fields = sliceSpec(kAxialCosines, "", 1);
  fields.pixelSpacing = "1\\2";
  std::vector<testing::EnhancedFrame> frames{
      {"0\\0\\6", "2", "10"}, {"0\\0\\0", "1", "0"}, {"0\\0\\3", "3", "-5"}};
  testing::writeEnhancedDicom(dir / "enhanced.dcm", fields, frames,
                              [](int f, int r, int c) { return coded(f, r, c); });
  Volume v = readInput({dir / "enhanced.dcm"}, {});
  ASSERT_FALSE(v.planar);
  EXPECT_EQ(v.dims, (std::array<int, 3>{4, 3, 3}));
  EXPECT_EQ(v.voxelMm, (std::array<double, 3>{2, 1, 3}));
  EXPECT_EQ(v.sliceNormal, 2);
  // Twelve stored bits rescaled by whole numbers reach -5 to 12280: 16-bit integers hold them exactly.
  const auto& voxels = std::get<importer::Samples<std::int16_t>>(v.voxels.stored);
  for (auto [k, frame, slope, intercept] : {std::tuple{0, 1, 1, 0}, {1, 2, 3, -5}, {2, 0, 2, 10}})
    EXPECT_EQ(v.voxels.value(voxels[v.index(3, 2, k)]), coded(frame, 2, 3) * slope + intercept)
        << "slice " << k;
}

// An enhanced image states its window in its functional groups, not in the dataset itself.
TEST(EnhancedDicom, WindowFromTheSharedGroups) {
  ScratchDir dir;
  DicomFields fields = sliceSpec(kAxialCosines, "", 1);
  fields.sharedWindow = "1000\\400";
  testing::writeEnhancedDicom(dir / "enhanced.dcm", fields, {{"0\\0\\0", "1", "0"}, {"0\\0\\3", "1", "0"}},
                              [](int f, int r, int c) { return coded(f, r, c); });
  Volume v = readInput({dir / "enhanced.dcm"}, {});
  ASSERT_TRUE(v.fileWindow);
  EXPECT_EQ(*v.fileWindow, (std::array<double, 2>{800, 1200}));
}

}  // namespace
}  // namespace importer
