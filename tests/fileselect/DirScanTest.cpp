#include <array>

#include "SelectorRig.h"
#include "device/DosAccess.h"
#include "fileselect/DirScan.h"
#include "pc98/Dos.h"

namespace fileselecttest {
namespace {

using fileselect::DirScan;
using fileselect::LineArray;

struct Listing {
  std::array<shared::FixedText<20>, 300> storage{};
  int32_t count = -1;
  int32_t status = -1;

  LineArray lines() { return {{storage.front().bytes.data(), storage.size() * 20}, 20}; }
  std::vector<std::string> texts() const {
    std::vector<std::string> out;
    for (int32_t i = 0; i < count; ++i) out.emplace_back(storage[static_cast<std::size_t>(i)].str());
    return out;
  }
};

struct Scan {
  explicit Scan(std::string_view letters = "A") : folders(letters), machine(config()) {}
  pc98::MachineConfig config() const {
    pc98::MachineConfig c;
    c.drives = folders.drives();
    return c;
  }
  Listing list(std::string_view pattern, int32_t max = 300) {
    Listing listing;
    scan.DIR_LIST(max, shared::textOf(pattern), listing.lines(), listing.count, listing.status);
    return listing;
  }
  Folders folders;
  pc98::Machine machine;
  device::DosAccess dos{machine};
  DirScan scan{dos};
};

constexpr std::string_view kParent = "+..       <DIR>    ";

TEST(DirList, SubdirectoryGivesParentDirectoriesAndMatchingFilesWithDates) {
  Scan s;
  const fs::path data = s.folders.drive('A') / "MRIDATA";
  makeFile(data / "CASE01.IM2");
  makeFile(data / "CASE02.IM2", 2000, 1, 2);
  makeFile(data / "NOTE.TXT");
  makeFile(data / "CASE01.IM");  // two-letter extension
  makeFile(data / "NOEXT");
  fs::create_directory(data / "SUB");
  const Listing l = s.list("A:\\MRIDATA\\*.IM2");
  EXPECT_EQ(l.status, 18);
  EXPECT_EQ(l.texts(), (std::vector<std::string>{std::string(kParent) + " ", "-CASE01   91-05-23  ",
                                                 "-CASE02   00-01-02  ", "+SUB      <DIR>     "}));
}

TEST(DirList, LongDirectoryNamesKeepEveryByteInTheLineAndBesideIt) {
  Scan s;
  fs::create_directories(s.folders.drive('A') / "ABCDEFGH.XYZ");
  fs::create_directories(s.folders.drive('A') / "ABCDEFGH");
  std::array<shared::FixedText<12>, 300> names{};
  Listing l;
  LineArray lines = l.lines();
  lines.names = {names.front().bytes.data(), names.size() * 12};
  s.scan.DIR_LIST(300, shared::textOf("A:\\*.IM2"), lines, l.count, l.status);
  EXPECT_EQ(l.texts(), (std::vector<std::string>{"+ABCDEFGH <DIR>     ", "+ABCDEFGH.XYZ<DIR>  "}));
  EXPECT_EQ(names[0].str(), "ABCDEFGH    ");
  EXPECT_EQ(names[1].str(), "ABCDEFGH.XYZ");
}

TEST(DirList, PatternsAndTheirOutcomes) {
  Scan s;
  const fs::path a = s.folders.drive('A');
  makeFile(a / "TOP.IM2");
  fs::create_directory(a / "DIR");
  makeFile(a / "OLD.SET" / "HEAD.IM2");
  makeFile(a / "OLD.IM2");
  struct Case {
    std::string_view pattern;
    int32_t count;
    int32_t status;
    std::string_view firstLine;
  };
  for (const Case& c : {
           Case{"A:\\*.IM2", 4, 18, "+DIR      <DIR>     "},  // a root has no parent line
           Case{"A:\\*", 1, 18, "+DIR      <DIR>     "},      // no dot: directories only
           Case{"A:\\OLD.SET\\*.IM2", 2, 18, kParent},        // the directory's own contents
           Case{"A:\\OLD.SET\\*.IM2   ", 2, 18, kParent},     // trailing blanks are no part of it
           Case{"A:\\NOWHERE\\*.IM2", 0, 3, ""},
           Case{"A:\\DIR\\*.IM2", 1, 18, kParent},
           Case{"Q:\\*.IM2", 0, 3, ""},
       }) {
    SCOPED_TRACE(c.pattern);
    const Listing l = s.list(c.pattern);
    EXPECT_EQ(l.count, c.count);
    EXPECT_EQ(l.status, c.status);
    if (c.count > 0) {
      EXPECT_EQ(l.texts().front().substr(0, 19), c.firstLine.substr(0, 19));
    }
  }
  const Listing old = s.list("A:\\OLD.SET\\*.IM2");
  EXPECT_EQ(old.texts()[1].substr(0, 9), "-HEAD    ");
}

TEST(DirList, EmptyRootGivesNothing) {
  Scan s;
  const Listing l = s.list("A:\\*.IM2");
  EXPECT_EQ(l.count, 0);
  EXPECT_EQ(l.status, 2);
}

TEST(DirList, StopsAtMaxWithStatusZero) {
  Scan s;
  for (int i = 0; i < 350; ++i)
    makeFile(s.folders.drive('A') / "BIG" / ("F" + std::to_string(1000 + i) + ".IM2"));
  const Listing l = s.list("A:\\BIG\\*.IM2");
  EXPECT_EQ(l.count, 300);
  EXPECT_EQ(l.status, 0);
  EXPECT_EQ(s.list("A:\\BIG\\*.IM2", 2).count, 2);
  // Reaching max ends the search even when no entry is left behind.
  makeFile(s.folders.drive('A') / "TWO" / "A.IM2");
  const Listing exact = s.list("A:\\TWO\\*.IM2", 2);  // "." is skipped, ".." and A.IM2 listed
  EXPECT_EQ(exact.count, 2);
  EXPECT_EQ(exact.status, 0);
}

TEST(DirList, ReadOnlyFileIsListed) {
  Scan s;
  const fs::path file = s.folders.drive('A') / "RO.IM2";
  makeFile(file);
  fs::permissions(file, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  EXPECT_EQ(s.list("A:\\*.IM2").count, 1);
}

TEST(Drives, CountCurrentAndCurrentDirectory) {
  Scan s("ABD");
  int32_t n = 0, d = 0, status = -1;
  s.scan.DRIVE_COUNT(n);
  s.scan.CURRENT_DRIVE(d);
  EXPECT_EQ(n, 3);
  EXPECT_EQ(d, 1);

  shared::FixedText<50> text("##########################################");
  s.scan.GET_CURRENT_DIR(1, text.span(), status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(text.str().substr(0, 5), "A:\\##");

  fs::create_directories(s.folders.drive('A') / "MRIDATA" / "SUB");
  ASSERT_EQ(s.machine.dos().changeDirectory("A:\\MRIDATA\\SUB"), 0);
  text.assign("");
  s.scan.GET_CURRENT_DIR(1, text.span(), status);
  EXPECT_EQ(trimmed(text.str()), "A:\\MRIDATA\\SUB");
}

TEST(Drives, CurrentDirectoryTooLongForTheTextGivesTheRoot) {
  Scan s;
  const std::string deep = "AAAAAAAA\\BBBBBBBB\\CCCCCCCC\\DDDDDDDD\\EEEEEEEE\\FFFFFFFF";
  fs::path host = s.folders.drive('A');
  for (std::string_view part : {"AAAAAAAA", "BBBBBBBB", "CCCCCCCC", "DDDDDDDD", "EEEEEEEE", "FFFFFFFF"})
    host /= std::string(part);
  fs::create_directories(host);
  ASSERT_EQ(s.machine.dos().changeDirectory("A:\\" + deep), 0);
  shared::FixedText<50> text;
  int32_t status = -1;
  s.scan.GET_CURRENT_DIR(1, text.span(), status);
  EXPECT_EQ(trimmed(text.str()), "A:\\");
  shared::FixedText<60> wide;
  s.scan.GET_CURRENT_DIR(1, wide.span(), status);
  EXPECT_EQ(trimmed(wide.str()), "A:\\" + deep);
}

TEST(OpenFile, OpensForReadingSoReadOnlyFilesCount) {
  Scan s;
  const fs::path file = s.folders.drive('A') / "RO.IM2";
  makeFile(file);
  fs::permissions(file, fs::perms::owner_read);
  int32_t handle = -1, status = -1;
  s.scan.OPEN_FILE(shared::textOf("A:\\RO.IM2      "), handle, status);
  EXPECT_EQ(status, 0);
  EXPECT_GE(handle, 5);
  s.scan.CLOSE_FILE(handle, status);
  EXPECT_EQ(status, 0);
  s.scan.CLOSE_FILE(handle, status);
  EXPECT_EQ(status, 6);

  s.scan.OPEN_FILE(shared::textOf("A:\\NONE.IM2"), handle, status);
  EXPECT_EQ(status, 2);
  EXPECT_EQ(handle, 0);
}

// The directory comes from the path MS-DOS gives the program, cut at its last "\".
TEST(ProgramDir, IsTheFolderOfTheProgramsPath) {
  const struct {
    std::string_view path, dir;
  } cases[] = {{"A:\\MRIVIEW.EXE", "A:"}, {"A:\\TOOLS\\VIEW.EXE", "A:\\TOOLS"}, {"VIEW.EXE", ""}};
  for (const auto& c : cases) {
    Folders folders("A");
    pc98::MachineConfig config;
    config.drives = folders.drives();
    config.programPath = std::string(c.path);
    pc98::Machine machine(config);
    device::DosAccess dos(machine);
    DirScan scan(dos);
    shared::FixedText<50> text("XXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX");
    int32_t length = -1;
    scan.PROGRAM_DIR(text.span(), length);
    EXPECT_EQ(length, static_cast<int32_t>(c.dir.size())) << c.path;
    EXPECT_EQ(text.str(), std::string(c.dir) + std::string(50 - c.dir.size(), ' ')) << c.path;
  }
}

}  // namespace
}  // namespace fileselecttest
