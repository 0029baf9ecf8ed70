// Inputs that once crashed the importer or led it astray, from the fuzzer's committed corpus (the
// harness's first byte says how the rest is laid out: 3, one DICOM file): each is refused, saying why.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <stdio.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

#include "ImportFixtures.h"

namespace importer {
namespace {

using testing::runTool;
using testing::ScratchDir;
namespace fs = std::filesystem;

const fs::path kCorpus = fs::path(MRIVIEW_SOURCE_DIR) / "fuzz/corpus/fuzz_import";

std::string corpusFile(const std::string& name) {
  std::ifstream in(kCorpus / name, std::ios::binary);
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
  // Each is a few kilobytes: refused without taking a damaged length's gigabytes at its word (the
  // tool runs in this process, whose peak can only rise).
  rusage before{}, after{};
  ::getrusage(RUSAGE_SELF, &before);
  auto result = runTool({dir / "in.dcm", dir / "OUT", "-q"});
  ::getrusage(RUSAGE_SELF, &after);
  EXPECT_LT(after.ru_maxrss - before.ru_maxrss, 512 << 10) << "kilobytes more at the most";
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
        Crasher{"dicom-rle-segment-length", "DICOM RLE frame 1 does not unpack to 16 x 16 samples"},
        // Deflated data sets whose elements claim 3 GB, which DCMTK set aside before reading.
        Crasher{"dicom-element-beyond-end", "DICOM file is truncated"},
        Crasher{"dicom-element-beyond-end-2", "DICOM file is truncated"},
        // A damaged JPEG 2000 codestream in fragments that cannot be told apart (GDCM's path).
        Crasher{"dicom-j2k-damaged-header", "JPEG 2000 pixel data cannot be decoded"},
        // Elements of unknown VR, whose 2-byte lengths GDCM once read as 4-byte ones of gigabytes.
        Crasher{"dicom-j2k-gdcm-misread-length", "JPEG 2000 pixel data cannot be read"}),
    [](const auto& info) {
      std::string name;
      for (char c : std::string(info.param.name)) name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
      return name;
    });

const fs::path kMrSlice = "/usr/lib/python3/dist-packages/pydicom/data/test_files/MR_small.dcm";

// A FIFO that takes a DICOM file's place in a series folder while it is read is passed over: the
// importer never waits for a writer that does not come.
TEST(SeriesFolder, AFifoSwappedInIsPassedOver) {
  ASSERT_TRUE(fs::exists(kMrSlice)) << "python3-pydicom (scripts/deps.sh test)";
  ScratchDir dir;
  fs::create_directory(dir / "series");
  fs::copy_file(kMrSlice, dir / "series/a.dcm");
  ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);
  std::atomic<bool> stop{false};
  std::thread swapper([&] {
    while (!stop) ::renameat2(AT_FDCWD, (dir / "fifo").c_str(), AT_FDCWD, (dir / "series/a.dcm").c_str(), RENAME_EXCHANGE);
  });
  int imported = 0;
  for (int run = 0; run < 200; ++run) {
    auto result = runTool({dir / "series", dir / "OUT", "-q", "--force"});
    imported += result.status == 0;
  }
  stop = true;
  swapper.join();
  // Between the swaps the slice is there to import now and then; what matters is that each run ended.
  SUCCEED() << imported << " of 200 runs found the slice";
}

// A file that starts as a sound DICOM file and runs on into gigabytes of nothing (a sparse file)
// is refused from its element headers, not read to its end.
TEST(SeriesFolder, ASparseFileIsJudgedByItsHeaders) {
  ASSERT_TRUE(fs::exists(kMrSlice)) << "python3-pydicom (scripts/deps.sh test)";
  ScratchDir dir;
  fs::create_directory(dir / "series");
  fs::copy_file(kMrSlice, dir / "series/a.dcm");
  fs::resize_file(dir / "series/a.dcm", std::uintmax_t{4} << 30);
  auto result = runTool({dir / "series", dir / "OUT", "-q"});
  EXPECT_EQ(result.status, 1);
  EXPECT_NE(result.err.find("a.dcm: DICOM file is damaged (its elements run into empty bytes at byte 9830 of "
                            "4294967296)"),
            std::string::npos)
      << result.err;
}

}  // namespace
}  // namespace importer
