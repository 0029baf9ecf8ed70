/*
 * Checks how the program settles which folder becomes drive A: and what it tells the person.
 * placeDriveA() may add a drive to the list it is given and returns a message, empty when there is
 * nothing to say; drivesOffTheList() returns a line about drives the selector's list cannot show.
 * Both are judged by their results alone, on real scratch folders.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <fstream>

#include "frontend/common/DataFolder.h"

namespace {

namespace fs = std::filesystem;

// A scratch folder with the folders a case needs: the current directory, a drive, the samples.
class DataFolder : public testing::Test {
 protected:
  // mkdtemp() writes the final name into base, so base must be a string of its own. Only samples
  // starts with an MRIDATA folder.
  void SetUp() override {
    std::string base = (fs::temp_directory_path() / "mriview-datafolder-XXXXXX").string();
    root = mkdtemp(base.data());
    for (const char* dir : {"cwd", "named", "samples/MRIDATA"}) fs::create_directories(root / dir);
  }
  void TearDown() override { fs::remove_all(root); }

  fs::path root;
};

TEST_F(DataFolder, AFolderWithMridataIsKeptSilently) {
  // MS-DOS finds MRIDATA whatever the case of the host name.
  for (const char* name : {"MRIDATA", "mridata"}) {
    fs::create_directory(root / "cwd" / name);
    std::vector<pc98::DriveMapping> drives;
    EXPECT_EQ(frontend::placeDriveA(drives, root / "cwd", root / "samples"), "") << name;
    EXPECT_TRUE(drives.empty());
    // Each spelling has to be tried alone, and cwd must have no MRIDATA left for the named drive
    // below.
    fs::remove(root / "cwd" / name);
  }
  // With A: named, its folder is the one examined: cwd has no MRIDATA now, yet nothing is said.
  fs::create_directory(root / "named" / "MRIDATA");
  std::vector<pc98::DriveMapping> drives{{'A', root / "named"}};
  EXPECT_EQ(frontend::placeDriveA(drives, root / "cwd", root / "samples"), "");
  ASSERT_EQ(drives.size(), 1u);
}

TEST_F(DataFolder, WithoutMridataTheSamplesAreOpenedOrOffered) {
  // A plain file of that name must not count as the data folder.
  std::ofstream(root / "cwd" / "MRIDATA") << "a file, not a folder";
  const std::string samples = (root / "samples").string();
  struct Case {
    std::vector<pc98::DriveMapping> drives;
    bool installed;
    std::optional<fs::path> driveA;  // where A: ends up named; none: left to the current directory
    std::vector<std::string> said;
  };
  // A: is filled from the samples only when it is unnamed and they are installed. Otherwise the
  // list stays as it was and the message shows the option to use, with the samples' path if there
  // is one and DIR if not.
  const Case cases[] = {
      {{}, true, root / "samples", {(root / "cwd").string(), "the current directory", "opening", samples}},
      // Other drives named leave A: open as well.
      {{{'B', root / "named"}}, true, root / "samples", {"opening", samples}},
      {{}, false, std::nullopt, {(root / "cwd").string(), "--drive A=DIR"}},
      // A: named is the person's choice: the samples are offered, not taken.
      {{{'A', root / "named"}}, true, root / "named", {(root / "named").string(), "--drive A=" + samples}},
      {{{'A', root / "named"}}, false, root / "named", {(root / "named").string(), "--drive A=DIR"}},
  };
  for (const Case& c : cases) {
    // placeDriveA() changes the list, so it works on a copy.
    std::vector<pc98::DriveMapping> drives = c.drives;
    const std::optional<fs::path> installed = c.installed ? std::optional(root / "samples") : std::nullopt;
    const std::string said = frontend::placeDriveA(drives, root / "cwd", installed);
    std::optional<fs::path> driveA;
    for (const auto& d : drives)
      if (d.letter == 'A') driveA = d.folder;
    EXPECT_EQ(driveA, c.driveA) << said;
    EXPECT_TRUE(said.starts_with("mriview: looked for A:\\MRIDATA\\ in ")) << said;
    EXPECT_TRUE(said.ends_with("\n")) << said;
    // Only the parts that matter are searched for, so the wording between them can change.
    for (const std::string& part : c.said)
      EXPECT_NE(said.find(part), std::string::npos) << part << " in " << said;
  }
}

}  // namespace

// The list shows as many letters from A: on as there are drives, and A: counts even when unnamed.
// C: alone makes two drives, so the list ends at B: and misses it; A:, D: and E: make three, so it
// ends at C: and misses two. B: alone is reached.
TEST(DrivesOffTheList, NameTheLettersTheDriveListDoesNotReach) {
  const std::filesystem::path dir = std::filesystem::temp_directory_path();
  struct Case {
    std::vector<pc98::DriveMapping> drives;
    std::string off;  // what the line must name; empty: no line
  };
  // One folder serves for all drives, since only the letters decide the line.
  const Case cases[] = {
      {{}, ""},
      {{{'A', dir}, {'B', dir}}, ""},
      {{{'B', dir}}, ""},
      {{{'C', dir}}, "A: to B: here), so it does not reach C:; typing the drive in the path field does (HOME, then C:)"},
      {{{'A', dir}, {'D', dir}, {'E', dir}}, "A: to C: here), so it does not reach D: E:;"},
  };
  for (const Case& c : cases) {
    const std::string said = frontend::drivesOffTheList(c.drives);
    if (c.off.empty()) {
      EXPECT_EQ(said, "");
    } else {
      EXPECT_NE(said.find(c.off), std::string::npos) << said;
      EXPECT_TRUE(said.ends_with("without a gap\n")) << said;
    }
  }
}
