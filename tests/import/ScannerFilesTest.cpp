// Scanner files from Debian's python3-pydicom (its test data, Expat licence): one MR slice stored in
// every transfer syntax, a CT slice, JPEG 2000 from other encoders, a one-bit mask, a truncated file.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>

#include "import/ImportFixtures.h"

namespace importer {
namespace {

using testing::runTool;
using testing::ScratchDir;

const std::string kScannerFiles = "/usr/lib/python3/dist-packages/pydicom/data/test_files/";

class ScannerFiles : public ::testing::TestWithParam<const char*> {
 protected:
  void SetUp() override {
    ASSERT_TRUE(std::filesystem::is_directory(kScannerFiles)) << "python3-pydicom (scripts/deps.sh test)";
  }
};

std::vector<std::int16_t> imported(const ScratchDir& dir, const std::string& file) {
  auto result = runTool({kScannerFiles + file, dir / "OUT", "--as-stored", "--force", "-q"});
  EXPECT_EQ(result.status, 0) << file << ": " << result.err;
  return testing::loadPair(dir / "OUT.IM2").rows;
}

TEST_P(ScannerFiles, MrSliceIsTheSameInEverySyntax) {
  ScratchDir dir;
  auto reference = imported(dir, "MR_small.dcm");
  EXPECT_EQ(imported(dir, GetParam()), reference);
}

INSTANTIATE_TEST_SUITE_P(Syntaxes, ScannerFiles,
                         ::testing::Values("MR_small_implicit.dcm", "MR_small_bigendian.dcm",
                                           "MR_small_expb.dcm", "MR_small_padded.dcm", "MR_small_RLE.dcm",
                                           "MR_small_jpeg_ls_lossless.dcm", "MR_small_jp2klossless.dcm"));

struct Outcome {
  const char* file;
  std::string report;  // what the summary says, or the error after the file name
};

void PrintTo(const Outcome& c, std::ostream* os) {
  *os << c.file;
}

class ScannerOutcomes : public ::testing::TestWithParam<Outcome> {};

TEST_P(ScannerOutcomes, AreReported) {
  ScratchDir dir;
  auto result = runTool({kScannerFiles + GetParam().file, dir / "OUT"});
  std::string said = result.status == 0 ? result.out : result.err;
  EXPECT_NE(said.find(GetParam().report), std::string::npos) << said;
}

INSTANTIATE_TEST_SUITE_P(
    Files, ScannerOutcomes,
    ::testing::Values(Outcome{"MR_small.dcm", ": axial image, values"},
                      Outcome{"CT_small.dcm", ": axial image, values -"},
                      Outcome{"693_J2KI.dcm", ": axial image, values -"},
                      Outcome{"J2K_pixelrep_mismatch.dcm", ": axial image, values -"},
                      Outcome{"liver_1frame.dcm", ": axial image, values 0 to 1 as"},
                      Outcome{"MR_truncated.dcm", ": DICOM file is truncated\n"},
                      Outcome{"GDCMJ2K_TextGBR.dcm", ": DICOM image is not monochrome"},
                      Outcome{"reportsi.dcm", ": DICOM file holds no image\n"},
                      // Its dataset in implicit VR under a JPEG syntax, as pydicom reads it.
                      Outcome{"SC_rgb_jpeg.dcm", ": DICOM image is not monochrome (RGB)\n"},
                      // The 13 series its records list, as pydicom counts them.
                      Outcome{"dicomdirtests/DICOMDIR", ": holds 13 series; choose one"},
                      Outcome{"dicomdirtests/DICOMDIR-empty.dcm", ": DICOMDIR lists no files\n"}),
    [](const auto& info) {
      std::string name = info.param.file;
      name.erase(name.find('.') == std::string::npos ? name.size() : name.find('.'));
      for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
      return name;
    });

TEST(ScannerDicomdir, ReadsTheSeriesItLists) {
  ScratchDir dir;
  auto result = runTool({kScannerFiles + "dicomdirtests/DICOMDIR", "--series", "6", dir / "OUT"});
  ASSERT_EQ(result.status, 0) << result.err;
  // "Routine Brain": four CT images, WindowCenter 30 and WindowWidth 100 in each.
  EXPECT_NE(
      result.out.find("axial slice 2 of 0-3, values -20 to 80 as 500 to 2500, the file's display window"),
      std::string::npos)
      << result.out;
}

}  // namespace
}  // namespace importer
