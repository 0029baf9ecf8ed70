// What the tool refuses, and what it does to files that are already there.
#include <gtest/gtest.h>

#include <algorithm>

#include "import/ImportFixtures.h"

namespace importer {
namespace {

using testing::littleEndian;
using testing::readBytes;
using testing::runTool;
using testing::ScratchDir;
using testing::writeBytes;

// A 4 x 4 x 3 int16 volume, slice k all 1000 (k + 1).
void writeSmallVolume(const std::string& path, int slices = 3) {
  testing::NiftiLayout layout;
  layout.dims[0] = layout.dims[1] = 4;
  layout.dims[2] = slices;
  std::vector<std::int16_t> voxels;
  for (int k = 0; k < slices; ++k) voxels.insert(voxels.end(), 16, static_cast<std::int16_t>(1000 * (k + 1)));
  testing::writeNifti(path, layout, littleEndian(voxels));
}

int lines(const std::string& text) {
  return static_cast<int>(std::count(text.begin(), text.end(), '\n'));
}

struct Refusal {
  const char* name;
  std::vector<std::string> args;  // "@" stands for the scratch folder
  std::string message;            // a part of the one line
};

void PrintTo(const Refusal& c, std::ostream* os) {
  *os << c.name;
}

class Refusals : public ::testing::TestWithParam<Refusal> {};

TEST_P(Refusals, OneLineExitOneAndNothingWritten) {
  ScratchDir dir;
  writeSmallVolume(dir / "vol.nii");
  writeBytes(dir / "junk.bin", std::vector<unsigned char>(400, 'x'));
  testing::NiftiLayout complex;
  complex.datatype = 32;
  complex.bytesPerVoxel = 8;
  testing::writeNifti(dir / "complex.nii", complex, std::vector<unsigned char>(8));
  auto truncated = readBytes(dir / "vol.nii");
  truncated.resize(400);
  writeBytes(dir / "short.nii", truncated);
  writeBytes(dir / "image.pgm", {'P', '5', ' ', '1', ' ', '1', ' ', '2', '5', '5', '\n', 7});
  std::vector<std::string> args;
  for (std::string a : GetParam().args)
    args.push_back(a.starts_with("@") ? dir.path().string() + a.substr(1) : a);
  auto before = dir.names();

  auto result = runTool(args);
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(lines(result.err), 1) << result.err;
  EXPECT_TRUE(result.err.starts_with("mriview-import: ")) << result.err;
  EXPECT_NE(result.err.find(GetParam().message), std::string::npos) << result.err;
  EXPECT_EQ(result.out, "");
  EXPECT_EQ(dir.names(), before);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Refusals,
    ::testing::Values(
        Refusal{"nameTooLong", {"@/vol.nii", "@/LONGNAME1"}, "not an MS-DOS name"},
        Refusal{"nameWithDot", {"@/vol.nii", "@/A.B"}, "not an MS-DOS name"},
        Refusal{"nameWithBlank", {"@/vol.nii", "@/A B"}, "not an MS-DOS name"},
        Refusal{"otherExtension", {"@/vol.nii", "@/SLICE.IM3"}, "not an MS-DOS name"},
        Refusal{"deviceName", {"@/vol.nii", "@/aux"}, "device name"},
        Refusal{"noName", {"@/vol.nii", "@/"}, "not an MS-DOS name"},
        Refusal{"noSuchFolder", {"@/vol.nii", "@/none/SLICE"}, "no such directory"},
        Refusal{"sliceOutOfRange",
                {"@/vol.nii", "@/SLICE", "--slice", "3"},
                "slice 3 out of range (axial slices 0 to 2)"},
        Refusal{"sagittalOutOfRange", {"@/vol.nii", "@/SLICE", "-p", "sagittal", "-s", "4"}, "out of range"},
        Refusal{"negativeSlice", {"@/vol.nii", "@/SLICE", "--slice", "-1"}, "must not be negative"},
        Refusal{"volumeOutOfRange", {"@/vol.nii", "@/SLICE", "--volume", "1"}, "volume 1 out of range"},
        Refusal{"missingInput", {"@/nothing.nii", "@/SLICE"}, "no such file"},
        Refusal{
            "seriesOfANifti", {"@/vol.nii", "@/SLICE", "--series", "2"}, "--series applies to DICOM only"},
        Refusal{"unknownFormat",
                {"@/junk.bin", "@/SLICE"},
                "not a NIfTI, Analyze, FreeSurfer, NRRD, PAR/REC, DICOM, TIFF, JPEG, PGM or PNG file"},
        Refusal{"unsupportedType", {"@/complex.nii", "@/SLICE"}, "unsupported NIfTI data type 32"},
        Refusal{"truncated", {"@/short.nii", "@/SLICE"}, "truncated"},
        Refusal{"planeOnAPicture", {"@/image.pgm", "@/SLICE", "--plane", "coronal"}, "oriented volumes only"},
        Refusal{"badPlane", {"@/vol.nii", "@/SLICE", "--plane", "oblique"}, "axial, coronal or sagittal"},
        Refusal{"badRange", {"@/vol.nii", "@/SLICE", "--range", "10", "5"}, "LOW below HIGH"},
        Refusal{"badNumber", {"@/vol.nii", "@/SLICE", "--slice", "2x"}, "whole number"},
        Refusal{"unknownOption", {"@/vol.nii", "@/SLICE", "--sharpen"}, "unknown option --sharpen"},
        Refusal{"noOutput", {"@/vol.nii"}, "needs INPUT and [DIR/]NAME"},
        Refusal{"allPrefixTooLong", {"@/vol.nii", "@/BRAIN1", "--all"}, "too long for --all"},
        Refusal{"allWithSlice", {"@/vol.nii", "@/B", "--all", "--slice", "1"}, "exclude each other"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ExistingFiles, KeptWithoutForceReplacedWithIt) {
  ScratchDir dir;
  writeSmallVolume(dir / "vol.nii");
  writeBytes(dir / "slice.im3", {1, 2, 3});
  auto refused = runTool({dir / "vol.nii", dir / "SLICE"});
  EXPECT_EQ(refused.status, 1);
  EXPECT_EQ(lines(refused.err), 1);
  EXPECT_NE(refused.err.find("slice.im3 exists (use --force"), std::string::npos) << refused.err;
  EXPECT_EQ(readBytes(dir / "slice.im3"), (std::vector<unsigned char>{1, 2, 3}));
  EXPECT_EQ(dir.names(), (std::vector<std::string>{"slice.im3", "vol.nii"}));

  auto forced = runTool({dir / "vol.nii", dir / "slice", "--force", "--quiet"});
  EXPECT_EQ(forced.status, 0) << forced.err;
  EXPECT_EQ(forced.out + forced.err, "");
  // The old file is replaced under its own name, so no second spelling appears beside it.
  EXPECT_EQ(dir.names(), (std::vector<std::string>{"SLICE.IM2", "slice.im3", "vol.nii"}));
  EXPECT_EQ(readBytes(dir / "slice.im3").size(), 65536u);
}

TEST(OptionValues, AfterAnEqualsSignAsAfterTheOption) {
  ScratchDir dir;
  writeSmallVolume(dir / "vol.nii");
  ASSERT_EQ(
      runTool({dir / "vol.nii", dir / "APART", "--plane", "coronal", "--slice", "1", "--range", "0", "4095"})
          .status,
      0);
  auto joined =
      runTool({"--plane=coronal", "--slice=1", "--range=0", "4095", dir / "vol.nii", dir / "JOINED"});
  ASSERT_EQ(joined.status, 0) << joined.err;
  auto spaced = runTool(
      {"--plane=coronal", "--slice=1", "--range", "0", "4095", "-q", "--", dir / "vol.nii", dir / "SPACED"});
  ASSERT_EQ(spaced.status, 0) << spaced.err;
  EXPECT_EQ(readBytes(dir / "JOINED.IM2"), readBytes(dir / "APART.IM2"));
  EXPECT_EQ(readBytes(dir / "SPACED.IM2"), readBytes(dir / "APART.IM2"));
  EXPECT_NE(joined.out.find("coronal slice 1 of 0-"), std::string::npos) << joined.out;
}

TEST(AllSlices, NumberedPairsWithProgress) {
  ScratchDir dir;
  writeSmallVolume(dir / "vol.nii");
  auto result = runTool({dir / "vol.nii", dir / "vol", "--all", "--full-range", "--range", "0", "4095"});
  ASSERT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(lines(result.err), 3) << result.err;
  EXPECT_NE(result.err.find("3/3 VOL002.IM2"), std::string::npos) << result.err;
  EXPECT_EQ(dir.names(), (std::vector<std::string>{"VOL000.IM2", "VOL000.IM3", "VOL001.IM2", "VOL001.IM3",
                                                   "VOL002.IM2", "VOL002.IM3", "vol.nii"}));
  EXPECT_EQ(testing::loadPair(dir / "VOL001.IM2").at(125, 128), 2000);
}

TEST(AllSlices, OneExistingNameStopsTheWholeRun) {
  ScratchDir dir;
  writeSmallVolume(dir / "vol.nii");
  writeBytes(dir / "B001.IM3", {9});
  auto result = runTool({dir / "vol.nii", dir / "B", "--all"});
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(dir.names(), (std::vector<std::string>{"B001.IM3", "vol.nii"}));
}

TEST(AllSlices, ManySlicesTakeMoreDigits) {
  ScratchDir dir;
  writeSmallVolume(dir / "vol.nii", 1001);
  auto tooLong = runTool({dir / "vol.nii", dir / "ABCDE", "--all", "-q"});
  EXPECT_EQ(tooLong.status, 1);
  EXPECT_NE(tooLong.err.find("at most 4 characters"), std::string::npos) << tooLong.err;
  // The last name is checked before anything is written.
  writeBytes(dir / "ABCD1000.IM2", {9});
  auto last = runTool({dir / "vol.nii", dir / "ABCD", "--all", "--one-folder", "-q"});
  EXPECT_EQ(last.status, 1);
  EXPECT_NE(last.err.find("ABCD1000.IM2 exists"), std::string::npos) << last.err;
  EXPECT_EQ(dir.names().size(), 2u);
}

struct FolderCase {
  const char* name;
  int slices;
  std::vector<std::string> existingFolders, options;
  std::vector<std::pair<std::string, int>> folders;  // made by the run, with their pairs; none: all in place
  std::string summary;
};

void PrintTo(const FolderCase& c, std::ostream* os) {
  *os << c.name;
}

int pairsIn(const std::filesystem::path& dir) {
  int count = 0;
  for (const auto& entry : std::filesystem::directory_iterator(dir))
    count += entry.path().extension() == ".IM2";
  return count;
}

class ListedFolders : public ::testing::TestWithParam<FolderCase> {};

// The file list shows 300 lines, ".." among them: 299 pairs fit beside it, 300 go into two subfolders.
TEST_P(ListedFolders, EveryPairVisibleInTheFileList) {
  const auto& c = GetParam();
  ScratchDir dir;
  writeSmallVolume(dir / "vol.nii", c.slices);
  for (const auto& folder : c.existingFolders) std::filesystem::create_directory(dir / folder);
  std::vector<std::string> args{dir / "vol.nii", dir / "b", "--all"};
  args.insert(args.end(), c.options.begin(), c.options.end());
  auto result = runTool(args);
  ASSERT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(lines(result.err), c.slices);
  EXPECT_NE(result.out.find(c.summary), std::string::npos) << result.out;
  EXPECT_EQ(pairsIn(dir.path()), c.folders.empty() ? c.slices : 0);
  for (const auto& [folder, pairs] : c.folders) EXPECT_EQ(pairsIn(dir.path() / folder), pairs) << folder;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ListedFolders,
    ::testing::Values(
        FolderCase{"fits", 299, {}, {}, {}, "299 axial slices written to"},
        FolderCase{"split",
                   300,
                   {},
                   {},
                   {{"B000", 299}, {"B299", 1}},
                   "in 2 folders, as the viewer's file list shows 300 lines: B000 (0-298) B299 (299-299)"},
        FolderCase{"subfoldersCount", 298, {"X1", "X2"}, {}, {{"B000", 298}}, "in 1 folder, "},
        FolderCase{"unlistedNamesDoNot", 298, {"LONGFOLDERNAME", "A.B.C"}, {}, {}, "298 axial"},
        FolderCase{"oneFolderAsked", 300, {}, {"--one-folder"}, {}, "300 axial slices"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(AllSlices, AnExistingSubfolderIsNotWrittenIntoWithoutForce) {
  ScratchDir dir;
  writeSmallVolume(dir / "vol.nii", 300);
  std::filesystem::create_directory(dir / "B299");
  auto refused = runTool({dir / "vol.nii", dir / "B", "--all", "-q"});
  EXPECT_EQ(refused.status, 1);
  EXPECT_NE(refused.err.find("B299 exists (use --force to write into it)"), std::string::npos) << refused.err;
  EXPECT_EQ(dir.names(), (std::vector<std::string>{"B299", "vol.nii"}));
  ASSERT_EQ(runTool({dir / "vol.nii", dir / "B", "--all", "-q", "--force"}).status, 0);
  EXPECT_EQ(pairsIn(dir.path() / "B299"), 1);
}

TEST(Help, DocumentsEveryOption) {
  auto result = runTool({"--help"});
  EXPECT_EQ(result.status, 0);
  for (const char* option : {"--plane", "--slice", "--all", "--range", "--volume", "--neurological",
                             "--force", "--quiet", "--phantom", "--as-stored", "--full-range", "500 to 2500",
                             "--series", "DICM", "8.3", "IM3", "--window", "--component"})
    EXPECT_NE(result.out.find(option), std::string::npos) << option;
}

}  // namespace
}  // namespace importer
