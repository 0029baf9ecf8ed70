#include "SelectorRig.h"
#include "fileselect/FileSelect.h"

namespace fileselecttest {
namespace {

using fileselect::FileSelect;

std::string built(std::string_view dir, std::string_view line, std::string_view dirName = "") {
  shared::FixedText<50> path("garbage garbage garbage");
  shared::FixedText<19> shown(line);
  shared::FixedText<12> name(dirName);
  FileSelect::BUILD_PATH(shared::textOf(dir), shared::textOf(".IM2"), path.span(), shown.view(), name.view());
  return trimmed(path.str());
}

TEST(BuildPath, EachKindOfLine) {
  EXPECT_EQ(built("", "B:\\"), "B:\\");
  EXPECT_EQ(built("A:\\MRIDATA\\   ", "..       <DIR>", ".."), "A:\\MRIDATA\\..");
  EXPECT_EQ(built("A:\\MRIDATA\\", "SUB      <DIR>", "SUB"), "A:\\MRIDATA\\SUB\\");
  // The directory's whole name, not the line's first bytes.
  EXPECT_EQ(built("A:\\MRIDATA\\", "ABCDEFGH.XYZ<DIR>", "ABCDEFGH.XYZ"), "A:\\MRIDATA\\ABCDEFGH.XYZ\\");
  EXPECT_EQ(built("A:\\MRIDATA\\", "CASE01   91-05-23"), "A:\\MRIDATA\\CASE01.IM2");
  // Cut to the path's 50 bytes.
  EXPECT_EQ(built(std::string(45, 'D'), "CASE01   91-05-23"), std::string(45, 'D') + "CASE0");
}

struct Checked {
  int32_t result = -1;
  std::string dir, name;
};

class CheckPath : public ::testing::Test {
 protected:
  CheckPath() {
    const fs::path a = s.folders.drive('A');
    makeFile(a / "MRIDATA" / "CASE01.IM2");
    makeFile(a / "OLD.SET" / "HEAD.IM2");
    makeFile(a / "MRIDATA" / "\xE8\xA1\xA8.IM2");  // 表, 95h 5Ch in Shift-JIS
    makeFile(a / "RO.IM2");
    fs::permissions(a / "RO.IM2", fs::perms::owner_read);
  }
  Checked check(std::string_view path) {
    shared::FixedText<50> dir("unchanged"), p(path);
    shared::FixedText<13> name("unchanged");
    Checked c;
    s.fileSelect.CHECK_PATH(p.view(), dir.span(), name.span(), c.result);
    c.dir = trimmed(dir.str());
    c.name = trimmed(name.str());
    return c;
  }
  Selector s;
};

TEST_F(CheckPath, Outcomes) {
  struct Case {
    std::string_view path;
    int32_t result;
    std::string_view dir, name;
  };
  for (const Case& c : {
           Case{"A:\\MRIDATA\\..", 1, "A:\\", "unchanged"},
           Case{"A:\\MRIDATA\\SUB\\..", 1, "A:\\MRIDATA\\", "unchanged"},
           Case{"..", 1, "", "unchanged"},
           Case{"A:\\MRIDATA\\", 2, "A:\\MRIDATA\\", "unchanged"},
           Case{"A:\\MRIDATA\\CASE01.IM2", 0, "A:\\MRIDATA\\", "CASE01.IM2"},
           // It opens (as CASE01.IM2), but the typed extension is too long.
           Case{"A:\\MRIDATA\\CASE01.IM2X", 3, "A:\\MRIDATA\\", "CASE01.IM2X"},
           Case{"A:\\MRIDATA\\NONE.IM2X", 4, "A:\\MRIDATA\\", "NONE.IM2X"},
           Case{"A:\\MRIDATA\\NONE.IM2", 4, "A:\\MRIDATA\\", "NONE.IM2"},
           // A dot in a directory name is no extension of the file.
           Case{"A:\\OLD.SET\\HEAD.IM2", 0, "A:\\OLD.SET\\", "HEAD.IM2"},
           // Read access is all the viewer needs.
           Case{"A:\\RO.IM2", 0, "A:\\", "RO.IM2"},
           Case{"NOPATH", 4, "", "NOPATH"},
           // The 5Ch that ends 表 is no separator.
           Case{"A:\\MRIDATA\\\x95\x5C.IM2", 0, "A:\\MRIDATA\\", "\x95\x5C.IM2"},
       }) {
    SCOPED_TRACE(c.path);
    const Checked got = check(c.path);
    EXPECT_EQ(got.result, c.result);
    EXPECT_EQ(got.dir, c.dir);
    EXPECT_EQ(got.name, c.name);
  }
}

TEST(DriveList, LettersFromACountedNotNamed) {
  Selector s("ABD");
  int32_t count = 0;
  s.fileSelect.DRIVE_LIST(count);
  ASSERT_EQ(count, 3);
  EXPECT_EQ(s.fileSelect.line(1)[0], 'A');
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(s.fileSelect.line(3).data()), 19),
            "C:\\" + std::string(16, ' '));
}

}  // namespace
}  // namespace fileselecttest
