// Inputs that once crashed the importer or led it astray, from the fuzzer's committed corpus (the
// harness's first byte says how the rest is laid out: 3, one DICOM file): each is refused, saying why.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "ImportFixtures.h"

namespace importer {
namespace {

using testing::runTool;
using testing::ScratchDir;
namespace fs = std::filesystem;

const fs::path corpus = fs::path(MRIVIEW_SOURCE_DIR) / "fuzz/corpus/fuzz_import";

std::string corpusFile(const std::string& name) {
  std::ifstream in(corpus / name, std::ios::binary);
  std::string bytes(std::istreambuf_iterator<char>(in), {});
  EXPECT_FALSE(bytes.empty()) << name;
  return bytes.empty() ? bytes : bytes.substr(1);
}

struct Crasher {
  const char* name;
  const char* message;  // a part of the one line said
};

void PrintTo(const Crasher& c, std::ostream* os) {
  *os << c.name;
}

class CorpusCrashers : public ::testing::TestWithParam<Crasher> {};

TEST_P(CorpusCrashers, AreRefusedSayingWhy) {
  ScratchDir dir;
  std::ofstream(dir / "in.dcm", std::ios::binary) << corpusFile(GetParam().name);
  auto result = runTool({dir / "in.dcm", dir / "OUT", "-q"});
  EXPECT_EQ(result.status, 1);
  EXPECT_NE(result.err.find(GetParam().message), std::string::npos) << result.err;
  EXPECT_FALSE(fs::exists(dir / "OUT.IM2"));
}

INSTANTIATE_TEST_SUITE_P(
    Dicom, CorpusCrashers,
    ::testing::Values(
        // Pixel data under VR OF is read as a float array, not as pixel data.
        Crasher{"dicom-pixel-data-of", "DICOM pixel data is not an image (value representation OF)"},
        // RLE headers that DCMTK's decoder would follow out of the fragment.
        Crasher{"dicom-rle-segment-outside", "DICOM RLE frame 1 has a segment outside its data"},
        Crasher{"dicom-rle-segment-count", "DICOM RLE frame 1 has 15 segments for 16-bit samples"},
        Crasher{"dicom-rle-segment-length", "DICOM RLE frame 1 does not unpack to 16 x 16 samples"}),
    [](const auto& info) {
      std::string name;
      for (char c : std::string(info.param.name)) name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
      return name;
    });

}  // namespace
}  // namespace importer
