// --as-stored: the file's own samples, unchanged, or a refusal that writes nothing.
#include <gtest/gtest.h>

#include "import/ImportFixtures.h"

namespace importer {
namespace {

using testing::littleEndian;
using testing::loadPair;
using testing::NiftiLayout;
using testing::runTool;
using testing::ScratchDir;

// One axial slice of a RAS volume; the picture shows it from the feet (both axes turned).
template <typename T>
void writeSlice(const std::string& path, int width, int height, int datatype, const std::vector<T>& values,
                int depth = 1) {
  NiftiLayout layout;
  layout.dims[0] = width;
  layout.dims[1] = height;
  layout.dims[2] = depth;
  layout.datatype = datatype;
  layout.bytesPerVoxel = sizeof(T);
  testing::writeNifti(path, layout, littleEndian(values));
}

// Samples over the whole int16 range, far outside 0-4095.
std::int16_t wide(int i, int j) {
  return static_cast<std::int16_t>((i * 257 + j * 4099) % 65536 - 32768);
}

TEST(AsStored, SamplesArriveUnchangedAndUnclamped) {
  ScratchDir dir;
  std::vector<std::int16_t> values;
  for (int j = 0; j < 251; ++j)
    for (int i = 0; i < 256; ++i) values.push_back(wide(i, j));
  writeSlice(dir / "in.nii", 256, 251, 4, values);
  auto result = runTool({dir / "in.nii", dir / "OUT", "--as-stored"});
  ASSERT_EQ(result.status, 0) << result.err;
  EXPECT_NE(result.out.find("samples as stored"), std::string::npos) << result.out;
  auto picture = loadPair(dir / "OUT.IM2");
  for (int r = 0; r < 251; ++r)
    for (int c = 0; c < 256; ++c) ASSERT_EQ(picture.at(r, c), wide(255 - c, 250 - r)) << r << "," << c;
}

TEST(AsStored, SmallerSliceCentredPixelForPixel) {
  ScratchDir dir;
  writeSlice(dir / "in.nii", 4, 3, 8, std::vector<std::int32_t>(12, -7));
  ASSERT_EQ(runTool({dir / "in.nii", dir / "OUT", "--as-stored", "-q"}).status, 0);
  auto picture = loadPair(dir / "OUT.IM2");
  for (int r = 0; r < 251; ++r)
    for (int c = 0; c < 256; ++c)
      ASSERT_EQ(picture.at(r, c), r >= 124 && r < 127 && c >= 126 && c < 130 ? -7 : 0) << r << "," << c;
}

struct Refusal {
  const char* name;
  int width, depth;
  std::vector<float> values;  // float32, repeated over the volume of width x 2 x depth
  std::vector<std::string> extra;
  std::string message;
};

void PrintTo(const Refusal& c, std::ostream* os) {
  *os << c.name;
}

class AsStoredRefusals : public ::testing::TestWithParam<Refusal> {};

TEST_P(AsStoredRefusals, NothingWritten) {
  const auto& c = GetParam();
  ScratchDir dir;
  std::vector<float> values;
  for (int n = 0; n < c.width * 2 * c.depth; ++n) values.push_back(c.values[n % c.values.size()]);
  writeSlice(dir / "in.nii", c.width, 2, 16, values, c.depth);
  std::vector<std::string> args{dir / "in.nii", dir / "OUT", "--as-stored"};
  args.insert(args.end(), c.extra.begin(), c.extra.end());
  auto result = runTool(args);
  EXPECT_EQ(result.status, 1);
  EXPECT_NE(result.err.find(c.message), std::string::npos) << result.err;
  EXPECT_EQ(dir.names(), std::vector<std::string>{"in.nii"});
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AsStoredRefusals,
    ::testing::Values(Refusal{"fraction", 4, 1, {1, 2.5f}, {}, "whole numbers from -32768 to 32767"},
                      Refusal{"tooLarge", 4, 1, {32768}, {}, "holds 32768"},
                      Refusal{"tooSmall", 4, 1, {-32769}, {}, "holds -32769"},
                      Refusal{"wider", 257, 1, {0}, {}, "(or a whole pair's 256 x 256), not 257 x 2"},
                      // The second slice's fraction stops the run before the first pair is written.
                      Refusal{
                          "laterSliceOfAll", 4, 2, {0, 0, 0, 0, 0, 0, 0, 0, 0.5f}, {"--all"}, "holds 0.5"},
                      Refusal{"withRange", 4, 1, {0}, {"--range", "0", "1"}, "exclude each other"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace importer
