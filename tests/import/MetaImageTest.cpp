// MetaImage headers that are wrong or name data they may not: each refused with its reason, nothing
// written. (Files as ITK writes them are read in realdata.sh.)
#include <gtest/gtest.h>

#include "ImportFixtures.h"

namespace importer {
namespace {

using testing::runTool;
using testing::ScratchDir;

// The name becomes part of the test's name, so it may hold only letters, digits and underscores.
// The reason need only occur somewhere in the error text.
struct BadHeader {
  const char* name;
  std::string header;  // before "ElementDataFile = ..."
  std::string dataFile;
  const char* reason;
};

// Declares 2 * 2 * 2 voxels of two bytes, 16 bytes in all. That is the size of secret.raw, so a
// refusal of that file can't be put down to its length.
const std::string kGood = "ObjectType = Image\nNDims = 3\nDimSize = 2 2 2\nElementType = MET_SHORT\n";

class MetaImageRefused : public ::testing::TestWithParam<BadHeader> {};

TEST_P(MetaImageRefused, SaysWhy) {
  const BadHeader& c = GetParam();
  ScratchDir dir;
  // The header goes one level down so that "../secret.raw" names a file that really exists; the
  // refusal then has to come from the path itself.
  std::filesystem::create_directory(dir.path() / "sub");
  testing::writeBytes(dir / "secret.raw", std::vector<unsigned char>(16, 7));
  std::string text = c.header + "ElementDataFile = " + c.dataFile + "\n";
  std::vector<unsigned char> bytes(text.begin(), text.end());
  // With LOCAL the data follows the header text in the same file. Cases that fail on a header
  // field use it too, as they need no data file of their own.
  if (c.dataFile == "LOCAL") bytes.resize(bytes.size() + 4, 0);  // short of the 16 bytes it declares
  testing::writeBytes(dir / "sub/in.mhd", bytes);
  auto result = runTool({dir / "sub/in.mhd", dir / "OUT"});
  EXPECT_NE(result.status, 0);
  EXPECT_NE(result.err.find(c.reason), std::string::npos) << result.err;
  // The output would be written beside "sub", so an unchanged listing of the top folder shows that
  // no part of a pair was left behind.
  EXPECT_TRUE(dir.names() == std::vector<std::string>({"secret.raw", "sub"}));
}

// The two compressed cases differ in what they claim. 1000 * 1000 * 100 shorts are 200,000,000
// bytes, while deflate expands about 1032 times at best, so four bytes can't hold them and the
// data counts as truncated. Sixteen bytes could come from four, but four zeros are not a valid
// zlib stream, so that one is reported as damaged.
INSTANTIATE_TEST_SUITE_P(
    Headers, MetaImageRefused,
    ::testing::Values(
        BadHeader{"DataInTheFolderAbove", kGood, "../secret.raw", "is not a file beside the header"},
        BadHeader{"DataByAbsolutePath", kGood, "/etc/passwd", "is not a file beside the header"},
        BadHeader{"DataAsAFileList", kGood, "LIST", "is not a file beside the header"},
        BadHeader{"DataAsANamePattern", kGood, "slice%03d.raw 1 2 1", "is not a file beside the header"},
        BadHeader{"DataFileAbsent", kGood, "none.raw", "cannot be opened beside the header"},
        BadHeader{"Truncated", kGood, "LOCAL", "data is truncated"},
        BadHeader{"Colour", kGood + "ElementNumberOfChannels = 3\n", "LOCAL", "several values a voxel"},
        BadHeader{"UnknownType", "NDims = 3\nDimSize = 2 2 2\nElementType = MET_SHORT_ARRAY\n", "LOCAL",
                  "element type 'MET_SHORT_ARRAY' not supported"},
        BadHeader{"ShortDimSize", "NDims = 3\nDimSize = 2 2\nElementType = MET_SHORT\n", "LOCAL",
                  "DimSize needs 3 numbers"},
        BadHeader{"NotAnImage", "ObjectType = Mesh\nNDims = 3\n", "LOCAL", "is not an image"},
        BadHeader{"FiveDimensions", "NDims = 5\n", "LOCAL", "other than 2 to 4 dimensions"},
        BadHeader{"CompressedClaimBeyondZlib",
                  "NDims = 3\nDimSize = 1000 1000 100\nElementType = MET_SHORT\nCompressedData = True\n", "LOCAL",
                  "data is truncated"},
        BadHeader{"DamagedCompression", kGood + "CompressedData = True\n", "LOCAL", "compressed data is damaged"}),
    [](const ::testing::TestParamInfo<BadHeader>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace importer
