// Headers that lie: non-finite orientations, and sizes far beyond what the file holds.
#include <dcmtk/config/osconfig.h>
#include <dcmtk/dcmdata/dcdeftag.h>
#include <dcmtk/dcmdata/dcfilefo.h>
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "import/DicomFixtures.h"
#include "import/ImportFixtures.h"

namespace importer {
namespace {

using testing::littleEndian;
using testing::readBytes;
using testing::runTool;
using testing::ScratchDir;
using testing::writeBytes;

constexpr float kNan = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

template <typename T>
void patch(std::vector<unsigned char>& file, std::size_t at, T value) {
  std::memcpy(&file[at], &value, sizeof value);
}

// Header fields of NIfTI-1 by offset.
constexpr std::size_t kPixdim = 76, kQformCode = 252, kSformCode = 254, kQuaternB = 256, kSrowX = 280;

// A 4 x 3 x 2 coded volume under an sform (code 1, identity) unless patched.
std::vector<unsigned char> volumeFile(const std::function<void(std::vector<unsigned char>&)>& edit) {
  ScratchDir dir;
  testing::NiftiLayout layout;
  layout.dims[0] = 4;
  layout.dims[1] = 3;
  layout.dims[2] = 2;
  std::vector<std::int16_t> voxels;
  for (int n = 0; n < 24; ++n) voxels.push_back(static_cast<std::int16_t>(100 * n));
  testing::writeNifti(dir / "v.nii", layout, littleEndian(voxels));
  auto bytes = readBytes(dir / "v.nii");
  edit(bytes);
  return bytes;
}

// A 180-degree turn about the superior axis: the qform's quaternion (0, 0, 1).
void turnedQform(std::vector<unsigned char>& f) {
  patch<std::int16_t>(f, kQformCode, 1);
  patch<float>(f, kQuaternB + 8, 1);
}

std::vector<unsigned char> coronalPair(const std::vector<unsigned char>& file) {
  ScratchDir dir;
  writeBytes(dir / "in.nii", file);
  auto result =
      runTool({dir / "in.nii", dir / "OUT", "--plane", "coronal", "--full-range", "--range", "0", "2300"});
  EXPECT_EQ(result.status, 0) << result.err;
  auto pair = readBytes(dir / "OUT.IM2");
  auto second = readBytes(dir / "OUT.IM3");
  pair.insert(pair.end(), second.begin(), second.end());
  return pair;
}

struct NonFinite {
  const char* name;
  std::function<void(std::vector<unsigned char>&)> edit;
  bool asQform;  // falls back to the qform, else to the volume as stored
};

void PrintTo(const NonFinite& c, std::ostream* os) {
  *os << c.name;
}

class NonFiniteOrientation : public ::testing::TestWithParam<NonFinite> {};

TEST_P(NonFiniteOrientation, CountsAsAbsent) {
  auto stored = coronalPair(volumeFile([](auto& f) { patch<std::int16_t>(f, kSformCode, 0); }));
  auto qform = coronalPair(volumeFile([](auto& f) {
    patch<std::int16_t>(f, kSformCode, 0);
    turnedQform(f);
  }));
  ASSERT_NE(stored, qform);
  EXPECT_EQ(coronalPair(volumeFile(GetParam().edit)), GetParam().asQform ? qform : stored);
}

INSTANTIATE_TEST_SUITE_P(Cases, NonFiniteOrientation,
                         ::testing::Values(NonFinite{"nanSformToQform",
                                                     [](auto& f) {
                                                       patch<float>(f, kSrowX, kNan);
                                                       turnedQform(f);
                                                     },
                                                     true},
                                           NonFinite{"infSformToStored",
                                                     [](auto& f) { patch<float>(f, kSrowX + 20, kInf); },
                                                     false},
                                           NonFinite{"nanQuaternion",
                                                     [](auto& f) {
                                                       patch<std::int16_t>(f, kSformCode, 0);
                                                       turnedQform(f);
                                                       patch<float>(f, kQuaternB, kNan);
                                                     },
                                                     false},
                                           NonFinite{"nanVoxelSizeOfQform",
                                                     [](auto& f) {
                                                       patch<std::int16_t>(f, kSformCode, 0);
                                                       turnedQform(f);
                                                       patch<float>(f, kPixdim + 8, kNan);
                                                     },
                                                     false},
                                           NonFinite{"nanVoxelSizeAsStored",
                                                     [](auto& f) {
                                                       patch<std::int16_t>(f, kSformCode, 0);
                                                       patch<float>(f, kPixdim + 4, kNan);
                                                     },
                                                     false}),
                         [](const auto& info) { return std::string(info.param.name); });

struct Claim {
  const char* name;
  std::function<void(const std::string&)> write;
  std::string message;
};

void PrintTo(const Claim& c, std::ostream* os) {
  *os << c.name;
}

// A header of 1024 x 1024 x 1024 int16 voxels (2 GiB) with no data behind it.
void hugeNifti(const std::string& path, bool gzip) {
  testing::NiftiLayout layout;
  layout.dims[0] = layout.dims[1] = layout.dims[2] = 1024;
  layout.gzip = gzip;
  testing::writeNifti(path, layout, {});
}

// Rows and Columns rewritten, the pixel data left as it is.
void claimRows(const std::string& path, Uint16 size) {
  DcmFileFormat file;
  ASSERT_TRUE(file.loadFile(path.c_str()).good());
  file.getDataset()->putAndInsertUint16(DCM_Rows, size);
  file.getDataset()->putAndInsertUint16(DCM_Columns, size);
  ASSERT_TRUE(file.saveFile(path.c_str(), file.getDataset()->getOriginalXfer()).good());
}

class HugeClaims : public ::testing::TestWithParam<Claim> {};

// Refused from the header alone: nothing near the claimed size is allocated or inflated.
TEST_P(HugeClaims, RefusedBeforeAnythingIsAllocated) {
  ScratchDir dir;
  GetParam().write(dir / "in");
  auto result = runTool({dir / "in", dir / "OUT"});
  EXPECT_EQ(result.status, 1);
  EXPECT_NE(result.err.find(GetParam().message), std::string::npos) << result.err;
  EXPECT_EQ(dir.names(), std::vector<std::string>{"in"});
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HugeClaims,
    ::testing::Values(
        Claim{"nifti", [](const std::string& p) { hugeNifti(p, false); },
              "file is truncated: the header declares 2.0 GiB of data, the file holds 352 bytes"},
        Claim{"gzipNifti", [](const std::string& p) { hugeNifti(p, true); },
              "the header declares 2.0 GiB of data, the compressed file can hold at most"},
        Claim{
            "dicom",
            [](const std::string& p) {
              testing::writeDicom(p, {16, 16}, [](int, int) { return 1; });
              claimRows(p, 40000);
            },
            "DICOM pixel data is truncated: 40000 x 40000 x 1 pixels need 3.0 GiB, the file holds 512 bytes"},
        Claim{"compressedDicom",
              [](const std::string& p) {
                testing::writeDicom(p, {16, 16}, [](int, int) { return 1; });
                testing::compress(p, testing::Compression::Rle);
                claimRows(p, 40000);
              },
              "40000 x 40000 x 1 pixels need 3.0 GiB, the file holds compressed"},
        Claim{"oneBitDicom",
              [](const std::string& p) {
                testing::writeDicom(p, {16, 16, 1, 1}, [](int r, int c) { return (r + c) % 2; });
                claimRows(p, 40000);
              },
              "40000 x 40000 x 1 pixels need 190.7 MiB, the file holds 32 bytes"}),
    [](const auto& info) { return std::string(info.param.name); });

#if defined(__SANITIZE_ADDRESS__)  // GCC
constexpr bool kSanitized = true;
#elif defined(__has_feature)  // clang
constexpr bool kSanitized = __has_feature(address_sanitizer);
#else
constexpr bool kSanitized = false;
#endif

// 256 MiB of zeros that the file does hold, under a limit that leaves less than that.
TEST(HugeVolume, BeyondTheMemoryLimitSaysHowMuchItNeeds) {
  if (kSanitized) GTEST_SKIP() << "the sanitizers' shadow memory counts against the limit";
  ScratchDir dir;
  testing::NiftiLayout layout;
  layout.dims[0] = layout.dims[1] = 512;
  layout.dims[2] = 1024;
  layout.datatype = 2;
  layout.bytesPerVoxel = 1;
  layout.gzip = true;
  testing::writeNifti(dir / "zeros.nii.gz", layout, std::vector<unsigned char>(512 * 512 * 1024));
  EXPECT_EXIT(
      {
        rlimit limit{};
        getrlimit(RLIMIT_DATA, &limit);
        limit.rlim_cur = 128 << 20;
        setrlimit(RLIMIT_DATA, &limit);
        auto result = runTool({dir / "zeros.nii.gz", dir / "OUT"});
        std::cerr << result.err;
        std::_Exit(result.status);
      },
      ::testing::ExitedWithCode(1),
      "not enough memory: the 512 x 512 x 1024 volume needs 256.0 MiB, .* is available");
  EXPECT_EQ(dir.names(), std::vector<std::string>{"zeros.nii.gz"});
}

}  // namespace
}  // namespace importer
