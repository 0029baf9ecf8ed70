// DICOM files as scanners and archives write them: what is recognised, and what each refusal says.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

#include "import/DicomFixtures.h"
#include "import/ImportFixtures.h"

namespace importer {
namespace {

using testing::DicomFields;
using testing::readBytes;
using testing::runTool;
using testing::ScratchDir;
using testing::writeBytes;

int ramp(int r, int c) {
  return (r * 256 + c) % 4096;
}

TEST(DicomMarker, PreambleThatStartsWith348IsStillDicom) {
  ScratchDir dir;
  testing::writeDicom(dir / "scan.dcm", {}, ramp);
  auto bytes = readBytes(dir / "scan.dcm");
  bytes[0] = 0x5C;  // 348, little-endian, as some scanners leave it
  bytes[1] = 0x01;
  writeBytes(dir / "scan.dcm", bytes);
  auto result = runTool({dir / "scan.dcm", dir / "OUT", "--full-range", "--range", "0", "4095"});
  ASSERT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(testing::loadPair(dir / "OUT.IM2").at(10, 20), ramp(10, 20));
}

TEST(DicomMask, OneBitImageIsReadPixelForPixel) {
  ScratchDir dir;
  auto mask = [](int r, int c) { return (r / 3 + c) % 5 == 0 ? 1 : 0; };
  testing::writeDicom(dir / "mask.dcm", {256, 251, 1, 1}, mask);
  auto result = runTool({dir / "mask.dcm", dir / "OUT", "--as-stored", "-q"});
  ASSERT_EQ(result.status, 0) << result.err;
  auto picture = testing::loadPair(dir / "OUT.IM2");
  for (int r = 0; r < 251; ++r)
    for (int c = 0; c < 256; ++c) ASSERT_EQ(picture.at(r, c), mask(r, c)) << r << ", " << c;
}

struct Syntax {
  const char* name;
  testing::Compression compression;
  double meanError;  // allowed mean difference from the stored samples
};

void PrintTo(const Syntax& c, std::ostream* os) {
  *os << c.name;
}

class CompressedDicom : public ::testing::TestWithParam<Syntax> {};

TEST_P(CompressedDicom, DecodesToTheStoredSamples) {
  ScratchDir dir;
  testing::writeDicom(dir / "in.dcm", {}, ramp);
  testing::compress(dir / "in.dcm", GetParam().compression);
  auto result = runTool({dir / "in.dcm", dir / "OUT", "--as-stored", "-q"});
  ASSERT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(result.err, "");
  auto picture = testing::loadPair(dir / "OUT.IM2");
  double error = 0;
  for (int r = 0; r < 251; ++r)
    for (int c = 0; c < 256; ++c) error += std::abs(picture.at(r, c) - ramp(r, c));
  EXPECT_LE(error / (251 * 256), GetParam().meanError);
}

INSTANTIATE_TEST_SUITE_P(Syntaxes, CompressedDicom,
                         ::testing::Values(Syntax{"jpegLossless", testing::Compression::JpegLossless, 0},
                                           Syntax{"jpegLs", testing::Compression::JpegLs, 0},
                                           Syntax{"rle", testing::Compression::Rle, 0},
                                           Syntax{"jpeg2000Lossless", testing::Compression::Jpeg2000Lossless,
                                                  0},
                                           Syntax{"jpeg2000Lossy", testing::Compression::Jpeg2000Lossy, 2}),
                         [](const auto& info) { return std::string(info.param.name); });

struct BadFile {
  const char* name;
  std::function<void(const ScratchDir&, const std::string&)> write;
  std::string message;  // the whole explanation after the file name
};

void PrintTo(const BadFile& c, std::ostream* os) {
  *os << c.name;
}

class DicomRefusals : public ::testing::TestWithParam<BadFile> {};

TEST_P(DicomRefusals, SayWhatIsWrongInTheirOwnWords) {
  ScratchDir dir;
  std::string path = dir / "in.dcm";
  GetParam().write(dir, path);
  auto result = runTool({path, dir / "OUT"});
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.err, "mriview-import: " + path + ": " + GetParam().message + "\n");
}

void truncate(const std::string& path, std::size_t keep) {
  auto bytes = readBytes(path);
  bytes.resize(keep);
  writeBytes(path, bytes);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DicomRefusals,
    ::testing::Values(
        BadFile{"colour",
                [](const ScratchDir&, const std::string& p) {
                  DicomFields rgb;
                  rgb.bitsAllocated = rgb.bitsStored = 8;
                  rgb.photometric = "RGB";
                  rgb.samplesPerPixel = 3;
                  testing::writeDicom(p, rgb, ramp);
                },
                "DICOM image is not monochrome (RGB)"},
        BadFile{"truncatedInThePixels",
                [](const ScratchDir&, const std::string& p) {
                  testing::writeDicom(p, {}, ramp);
                  truncate(p, 4000);
                },
                "DICOM file is truncated"},
        BadFile{"truncatedInTheHeader",
                [](const ScratchDir&, const std::string& p) {
                  testing::writeDicom(p, {}, ramp);
                  truncate(p, 150);
                },
                "DICOM file is truncated"},
        BadFile{"unrecognised",
                [](const ScratchDir&, const std::string& p) {
                  writeBytes(p, std::vector<unsigned char>(400, 'x'));
                },
                "not a NIfTI, Analyze, FreeSurfer, NRRD, PAR/REC, DICOM, TIFF, JPEG, PGM or PNG file"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace importer
