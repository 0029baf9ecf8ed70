// Headers that lie: non-finite orientations, and sizes far beyond what the file holds.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "ImportFixtures.h"

namespace importer {
namespace {

using testing::littleEndian;
using testing::readBytes;
using testing::runTool;
using testing::ScratchDir;
using testing::writeBytes;

constexpr float nan = std::numeric_limits<float>::quiet_NaN();
constexpr float inf = std::numeric_limits<float>::infinity();

template <typename T>
void patch(std::vector<unsigned char>& file, std::size_t at, T value) {
  std::memcpy(&file[at], &value, sizeof value);
}

// Header fields of NIfTI-1 by offset.
constexpr std::size_t pixdim = 76, qformCode = 252, sformCode = 254, quaternB = 256, srowX = 280;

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
  patch<std::int16_t>(f, qformCode, 1);
  patch<float>(f, quaternB + 8, 1);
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
  auto stored = coronalPair(volumeFile([](auto& f) { patch<std::int16_t>(f, sformCode, 0); }));
  auto qform = coronalPair(volumeFile([](auto& f) {
    patch<std::int16_t>(f, sformCode, 0);
    turnedQform(f);
  }));
  ASSERT_NE(stored, qform);
  EXPECT_EQ(coronalPair(volumeFile(GetParam().edit)), GetParam().asQform ? qform : stored);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, NonFiniteOrientation,
    ::testing::Values(NonFinite{"nanSformToQform",
                                [](auto& f) {
                                  patch<float>(f, srowX, nan);
                                  turnedQform(f);
                                },
                                true},
                      NonFinite{"infSformToStored", [](auto& f) { patch<float>(f, srowX + 20, inf); }, false},
                      NonFinite{"nanQuaternion",
                                [](auto& f) {
                                  patch<std::int16_t>(f, sformCode, 0);
                                  turnedQform(f);
                                  patch<float>(f, quaternB, nan);
                                },
                                false},
                      NonFinite{"nanVoxelSizeOfQform",
                                [](auto& f) {
                                  patch<std::int16_t>(f, sformCode, 0);
                                  turnedQform(f);
                                  patch<float>(f, pixdim + 8, nan);
                                },
                                false},
                      NonFinite{"nanVoxelSizeAsStored",
                                [](auto& f) {
                                  patch<std::int16_t>(f, sformCode, 0);
                                  patch<float>(f, pixdim + 4, nan);
                                },
                                false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace importer
