// What the exporter refuses, what it does to files already there, and how a folder goes.
#include <gtest/gtest.h>

#include <algorithm>
#include <new>
#include <stdexcept>

#include "export/ExportFixtures.h"
#include "pairs/Failure.h"
#include "pairs/Picture.h"

namespace exporter {
namespace {

using namespace testing;

int lines(const std::string& text) {
  return static_cast<int>(std::count(text.begin(), text.end(), '\n'));
}

bool has(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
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
  writeTestPair(dir, "GOOD", codedPicture(false));
  writeTestPair(dir, "MINUS", codedPicture(true));
  writeTestPair(dir, "SHORT", codedPicture(false));
  auto second = readBytes(dir / "SHORT.IM3");
  second.resize(124 * 512 - 1);
  writeBytes(dir / "SHORT.IM3", second);
  writeBytes(dir / "ALONE.IM2", std::vector<unsigned char>(65536));
  writeBytes(dir / "taken.nii", {'x'});
  std::filesystem::create_directory(dir.path() / "empty");
  std::vector<std::string> args;
  for (std::string a : GetParam().args)
    args.push_back(a.starts_with("@") ? dir.path().string() + a.substr(1) : a);
  auto before = dir.names();
  auto takenBefore = readBytes(dir / "taken.nii");

  auto result = runExport(args);
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(lines(result.err), 1) << result.err;
  EXPECT_TRUE(result.err.starts_with("mriview-export: ")) << result.err;
  EXPECT_TRUE(has(result.err, GetParam().message)) << result.err;
  EXPECT_EQ(result.out, "");
  EXPECT_EQ(dir.names(), before);
  EXPECT_EQ(readBytes(dir / "taken.nii"), takenBefore);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Refusals,
    ::testing::Values(
        Refusal{"noArguments", {}, "needs INPUT and OUTPUT"},
        Refusal{"oneArgument", {"@/GOOD.IM2"}, "needs INPUT and OUTPUT"},
        Refusal{"unknownOption", {"--colour", "@/GOOD.IM2", "@/a.nii"}, "unknown option --colour"},
        Refusal{"notAFirstFile", {"@/GOOD.IM3", "@/a.nii"}, "NAME.IM2 or a folder"},
        Refusal{"noSuchPair", {"@/NONE.IM2", "@/a.nii"}, "no such file"},
        Refusal{"noSecondFile", {"@/ALONE.IM2", "@/a.nii"}, "ALONE.IM2 has no ALONE.IM3 beside it"},
        Refusal{
            "shortSecondFile", {"@/SHORT.IM2", "@/a.nii"}, "63487 bytes, too few for its 124 picture rows"},
        Refusal{"unknownFormat", {"@/GOOD.IM2", "@/a.jpg"}, "end it in .nii, .nii.gz, .png or .dcm"},
        Refusal{"formatDisagrees", {"--format", "png", "@/GOOD.IM2", "@/a.nii"}, "disagree"},
        Refusal{
            "badFormat", {"--format", "jpeg", "@/GOOD.IM2", "@"}, "--format must be nii, nii.gz, png or dcm"},
        Refusal{"folderWithoutFormat", {"@/GOOD.IM2", "@/empty"}, "name the format with --format"},
        Refusal{"noOutputFolder", {"--format", "nii", "@", "@/none"}, "no such folder"},
        Refusal{"folderToOneFile", {"@", "@/all.nii"}, "OUTPUT must be a folder too, or use --stack"},
        Refusal{"noPairsInFolder", {"--format", "nii", "@/empty", "@"}, "no pairs"},
        Refusal{"existing", {"@/GOOD.IM2", "@/taken.nii"}, "taken.nii exists (use --force to replace it)"},
        Refusal{"negativeToPng", {"@/MINUS.IM2", "@/a.png"}, "sample -8192 at row 0, column 0 is negative"},
        Refusal{"stackOfOnePair", {"--stack", "@/GOOD.IM2", "@/a.nii"}, "--stack needs a folder"},
        Refusal{"stackToPng", {"--stack", "@", "@/a.png"}, "--stack writes a NIfTI volume"},
        Refusal{"stackToAFolder", {"--stack", "--format", "nii", "@", "@"}, "--stack writes one NIfTI file, and"},
        Refusal{"badPixel", {"--pixel", "0", "@/GOOD.IM2", "@/a.nii"}, "--pixel needs a size in millimetres"},
        Refusal{"badSpacing", {"--spacing", "x", "@/GOOD.IM2", "@/a.nii"}, "--spacing needs a size"}));

TEST(StackOfBadPairs, NamesEveryBadPairThenRefuses) {
  ScratchDir dir;
  writeTestPair(dir, "GOOD", codedPicture(false));
  writeBytes(dir / "ALONE.IM2", std::vector<unsigned char>(65536));
  writeBytes(dir / "LONE.IM2", std::vector<unsigned char>(65536));
  auto result = runExport({"--stack", dir.path().string(), dir / "a.nii"});
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(lines(result.err), 3) << result.err;
  EXPECT_TRUE(has(result.err, "mriview-export: ALONE.IM2: ")) << result.err;
  EXPECT_TRUE(has(result.err, "mriview-export: LONE.IM2: ")) << result.err;
  EXPECT_FALSE(std::filesystem::exists(dir / "a.nii"));
}

TEST(Force, ReplacesOnlyWhenAsked) {
  ScratchDir dir;
  std::string im2 = writeTestPair(dir, "GOOD", codedPicture(false));
  writeBytes(dir / "out.png", {'o', 'l', 'd'});
  EXPECT_EQ(runExport({im2, dir / "out.png"}).status, 1);
  EXPECT_EQ(readBytes(dir / "out.png").size(), 3u);
  auto forced = runExport({"--force", im2, dir / "out.png"});
  EXPECT_EQ(forced.status, 0) << forced.err;
  EXPECT_GT(readBytes(dir / "out.png").size(), 3u);
  auto names = dir.names();
  EXPECT_TRUE(
      std::none_of(names.begin(), names.end(), [](const std::string& n) { return n.starts_with("."); }));
}

TEST(Folder, GoesOnPastABadPairAndNamesIt) {
  ScratchDir in, out;
  writeTestPair(in, "B", codedPicture(false));
  writeTestPair(in, "NEG", codedPicture(true));
  writeTestPair(in, "A", codedPicture(false));
  writeBytes(in / "ALONE.IM2", std::vector<unsigned char>(65536));
  writeBytes(in / "NOTES.TXT", {'x'});
  auto result = runExport({"--format", "png", in.path().string(), out.path().string()});
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(out.names(), (std::vector<std::string>{"A.png", "B.png"}));
  EXPECT_EQ(lines(result.err), 4) << result.err;
  EXPECT_TRUE(result.err.starts_with("mriview-export: 1/4 A.IM2 -> ")) << result.err;
  EXPECT_TRUE(has(result.err, "mriview-export: ALONE.IM2: ALONE.IM2 has no ALONE.IM3")) << result.err;
  EXPECT_TRUE(has(result.err, "mriview-export: 3/4 B.IM2 -> ")) << result.err;
  EXPECT_TRUE(has(result.err, "mriview-export: NEG.IM2: sample -8192")) << result.err;
  EXPECT_EQ(result.out, "2 of 4 pairs exported to " + out.path().string() + "; failed: ALONE.IM2 NEG.IM2\n");
}

TEST(Folder, QuietWhenAllGoWell) {
  ScratchDir in, out;
  writeTestPair(in, "A", codedPicture(true));
  writeTestPair(in, "B", codedPicture(true));
  auto result = runExport({"-q", "-t", "dcm", in.path().string(), out.path().string()});
  EXPECT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(result.out + result.err, "");
  EXPECT_EQ(out.names(), (std::vector<std::string>{"A.dcm", "B.dcm"}));
}

TEST(OptionValues, AfterAnEqualsSignAsAfterTheOption) {
  ScratchDir in, out;
  writeTestPair(in, "A", codedPicture(false));
  auto result = runExport({"--format=png", "--pixel=0.5", "-q", in.path().string(), out.path().string()});
  EXPECT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(out.names(), std::vector<std::string>{"A.png"});
}

// The viewer's drives ignore letter case, so a pair may come in any mix of it.
TEST(PairNames, SecondFileInAnyCaseAndOnePairIntoAFolder) {
  ScratchDir dir, out;
  writeTestPair(dir, "MIXED", codedPicture(false));
  std::filesystem::rename(dir / "MIXED.IM2", dir / "mixed.im2");
  std::filesystem::rename(dir / "MIXED.IM3", dir / "Mixed.Im3");
  auto result = runExport({"--format", "nii.gz", dir / "mixed.im2", out.path().string()});
  EXPECT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(out.names(), std::vector<std::string>{"mixed.nii.gz"});
  EXPECT_EQ(result.out, (out.path() / "mixed.nii.gz").string() + ": mixed.im2, samples 0 to 32767\n");
}

TEST(Help, SaysWhatEachFormatHolds) {
  auto result = runExport({"--help"});
  EXPECT_EQ(result.status, 0);
  for (const char* part : {"Usage: mriview-export", ".nii.gz", "16-bit grey PNG", "DICOM Secondary Capture",
                           "--stack", "--force", "mriview-import --as-stored"})
    EXPECT_TRUE(has(result.out, part)) << part;
}

}  // namespace
}  // namespace exporter
