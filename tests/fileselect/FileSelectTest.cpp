#include "SelectorRig.h"
#include "fileselect/FileSelect.h"
#include "fileselect/SelectorTexts.h"
#include "pc98/Bios.h"
#include "pc98/Dos.h"

namespace fileselecttest {
namespace {

using device::KEY_DOWN;
using device::KEY_ESC;
using device::KEY_HOME;
using device::KEY_RET;
using device::KEY_ROLL_DOWN;
using device::KEY_ROLL_UP;
using device::KEY_UP;

constexpr uint8_t kWhiteReverse = 7 * 32 + 4 + 1;
constexpr uint8_t kRed = 2 * 32 + 1;

// What the screen shows while the selector waits for a key.
struct View {
  std::vector<std::string> rows;
  std::string count, field;
  int bar = 0;  // the one reversed white row
};

// The text cells a Shift-JIS text becomes.
std::vector<uint16_t> cellsOf(const fileselect::SjisText& text) {
  std::vector<uint16_t> cells;
  for (int i = 0; i < text.length; ++i) {
    const auto lead = static_cast<uint8_t>(text.bytes[i]);
    if (lead >= 0x81 && lead <= 0x9F) {
      const uint16_t left = device::Library::leftHalfCode(lead, static_cast<uint8_t>(text.bytes[++i]));
      cells.push_back(left);
      cells.push_back(static_cast<uint16_t>(left + 0x8000));
    } else {
      cells.push_back(lead);
    }
  }
  return cells;
}

class FileSelectTest : public ::testing::Test {
 protected:
  explicit FileSelectTest(std::string_view letters = "A") : s(letters) {
    data = s.folders.drive('A') / "MRIDATA";
    makeFile(data / "CASE02.IM2");
    makeFile(data / "CASE01.IM2");
    makeFile(data / "README.TXT");
    fs::create_directory(data / "SUB");
    s.dir.assign("A:\\MRIDATA\\");
  }
  Step look(View& view) {
    return [this, &view](pc98::Machine&) {
      view.rows = s.listRows();
      view.count = s.row(3, 76, 78);
      view.field = trimmed(s.field());
      view.bar = 0;
      for (int r = 4; r <= 17; ++r)
        if (s.attribute(r, 63) == kWhiteReverse) view.bar = r - 3;
    };
  }
  std::vector<uint16_t> cells(int row, int first, std::size_t n) const {
    std::vector<uint16_t> out;
    for (std::size_t i = 0; i < n; ++i) out.push_back(s.code(row, first + static_cast<int>(i)));
    return out;
  }
  void manyFiles(const fs::path& folder, int n) {
    for (int i = 1; i <= n; ++i) {
      char name[16];
      std::snprintf(name, sizeof name, "F%03d.IM2", i);
      makeFile(folder / name);
    }
  }

  Selector s;
  fs::path data;
};

const std::vector<std::string> kDataRows = {"..       <DIR>",
                                            "SUB      <DIR>",
                                            "CASE01   91-05-23",
                                            "CASE02   91-05-23",
                                            "",
                                            "",
                                            "",
                                            "",
                                            "",
                                            "",
                                            "",
                                            "",
                                            "",
                                            ""};

TEST_F(FileSelectTest, ListsDirectoriesFirstThenMatchingFilesAndEscKeepsTheBarPath) {
  View v;
  std::vector<uint16_t> header;
  s.script({look(v), [&](pc98::Machine&) { header = cells(3, 63, 17); }, key(KEY_ESC)});
  EXPECT_EQ(s.run(), KEY_ESC);
  EXPECT_EQ(v.rows, kDataRows);
  EXPECT_EQ(v.count, "  4");
  EXPECT_EQ(v.bar, 1);
  EXPECT_EQ(v.field, "A:\\MRIDATA\\..");
  std::vector<uint16_t> expected = cellsOf(fileselect::kFileHeader);
  for (std::size_t i = 13; i < 16; ++i) expected[i] = static_cast<uint16_t>("  4"[i - 13]);
  EXPECT_EQ(header, expected);
  EXPECT_EQ(trimmed(s.path.str()), "A:\\MRIDATA\\..");
  EXPECT_EQ(trimmed(s.dir.str()), "A:\\MRIDATA\\");
  EXPECT_EQ(s.row(20), std::string(80, ' '));
}

TEST_F(FileSelectTest, ParentAndDirectoryLinesListThoseDirectories) {
  View root, sub;
  s.script({key(KEY_RET), look(root), key(KEY_RET), key(KEY_DOWN), key(KEY_RET), look(sub), key(KEY_ESC)});
  EXPECT_EQ(s.run(), KEY_ESC);
  EXPECT_EQ(root.rows[0], "MRIDATA  <DIR>");
  EXPECT_EQ(root.bar, 1);
  EXPECT_EQ(root.field, "A:\\MRIDATA\\");
  EXPECT_EQ(sub.rows[0], "..       <DIR>");
  EXPECT_EQ(sub.count, "  1");
  EXPECT_EQ(sub.field, "A:\\MRIDATA\\SUB\\..");
  EXPECT_EQ(trimmed(s.dir.str()), "A:\\MRIDATA\\SUB\\");
}

TEST_F(FileSelectTest, ChosenRowReopensWhereItWas) {
  fs::permissions(data / "CASE01.IM2", fs::perms::owner_read);  // a read-only file on a read-only medium
  View chosen, again;
  s.script({key(KEY_DOWN), key(KEY_DOWN), key(KEY_RET)});
  EXPECT_EQ(s.run(), 3);
  EXPECT_EQ(trimmed(s.path.str()), "A:\\MRIDATA\\CASE01.IM2");
  EXPECT_EQ(trimmed(s.name.str()), "CASE01.IM2");
  EXPECT_EQ(trimmed(s.dir.str()), "A:\\MRIDATA\\");
  EXPECT_EQ(s.attribute(6, 63), 4 * 32 + 4 + 1) << "the chosen line stays marked in the panel colour";
  EXPECT_EQ(s.fileSelect.listChoice(), 3);

  s.script({look(again), key(KEY_ESC)});
  EXPECT_EQ(s.run(), KEY_ESC);
  EXPECT_EQ(again.bar, 3);
  EXPECT_EQ(again.field, "A:\\MRIDATA\\CASE01.IM2");

  // After ESC the next call starts at the top.
  s.script({look(again), key(KEY_ESC)});
  s.run();
  EXPECT_EQ(again.bar, 1);
}

TEST_F(FileSelectTest, TypedPathIsCheckedAndGivesKeyOne) {
  s.script({key(KEY_HOME)});
  s.type("a:\\mridata\\case02.im2");
  s.script({key(KEY_RET)});
  EXPECT_EQ(s.run(), 1);
  EXPECT_EQ(trimmed(s.path.str()), "A:\\MRIDATA\\CASE02.IM2");
  EXPECT_EQ(trimmed(s.name.str()), "CASE02.IM2");
}

TEST_F(FileSelectTest, ShiftedRetAndEscDoNothing) {
  View v;
  s.shifted(KEY_RET);
  s.shifted(KEY_ESC);
  s.script({look(v), key(KEY_ESC)});
  EXPECT_EQ(s.run(), KEY_ESC);
  EXPECT_EQ(v.field, "A:\\MRIDATA\\..");
}

TEST_F(FileSelectTest, FieldLongerThanItsFortyBytesIsCheckedAsTyped) {
  // 38 bytes of directory: the search pattern is longer than the kept 40, yet the files show.
  const std::string deep = "A:\\AAAAAAAA\\BBBBBBBB\\CCCCCCCC\\DDDDDDD\\";
  makeFile(s.folders.drive('A') / "AAAAAAAA" / "BBBBBBBB" / "CCCCCCCC" / "DDDDDDD" / "CASE01.IM2");
  s.dir.assign(deep);
  View v;
  std::vector<uint16_t> message;
  s.host.onBeep = [&] { message = cells(20, 63, 16); };
  s.script({key(KEY_DOWN), look(v), key(KEY_RET), key(KEY_ESC)});
  EXPECT_EQ(s.run(), KEY_ESC);
  EXPECT_EQ(v.rows[1], "CASE01   91-05-23");
  EXPECT_EQ(v.field, (deep + "CASE01.IM2").substr(0, 40));
  EXPECT_EQ(message, cellsOf(fileselect::kMissingMessage));
}

struct MessageCase {
  std::string_view typed;
  const fileselect::SjisText& message;
  std::string_view rowsAfter;  // the first list row after the message
  std::string_view dirAfter;
};

TEST_F(FileSelectTest, RefusedPathsShowTheirRedMessageWithTheLongBuzzer) {
  makeFile(s.folders.drive('A') / "OTHER" / "X.IM2");
  for (const MessageCase& c : {
           MessageCase{"A:\\MRIDATA\\CASE01.IM2X", fileselect::kBadNameMessage, "..       <DIR>",
                       "A:\\MRIDATA\\"},
           MessageCase{"A:\\MRIDATA\\NONE.IM2X", fileselect::kMissingMessage, "..       <DIR>",
                       "A:\\MRIDATA\\"},
           // Elsewhere: the directory the field names is listed, from the top.
           MessageCase{"A:\\OTHER\\X.IM2X", fileselect::kBadNameMessage, "..       <DIR>", "A:\\OTHER\\"},
           MessageCase{"A:\\OTHER\\NONE.IM2", fileselect::kMissingMessage, "..       <DIR>", "A:\\OTHER\\"},
           MessageCase{"A:\\NOWHERE\\NONE.IM2", fileselect::kMissingMessage, "A:\\", ""},
           // No directory at all: the current one, named in full so that its lines make paths.
           MessageCase{"NONE.IM2", fileselect::kMissingMessage, "MRIDATA  <DIR>", "A:\\"},
       }) {
    SCOPED_TRACE(c.typed);
    s.dir.assign("A:\\MRIDATA\\");
    std::vector<uint16_t> shown;
    uint8_t colour = 0;
    s.host.onBeep = [&] {
      shown = cells(20, 63, static_cast<std::size_t>(c.message.length));
      colour = s.attribute(20, 63);
    };
    View after;
    s.script({key(KEY_HOME)});
    s.type(c.typed);
    s.script({key(KEY_RET), look(after), key(KEY_ESC)});
    const std::size_t beepsBefore = s.machine.bios().beeps().size();
    EXPECT_EQ(s.run(), KEY_ESC);
    ASSERT_EQ(s.machine.bios().beeps().size(), beepsBefore + 1);
    EXPECT_EQ(s.machine.bios().beeps().back(), 1500u);
    EXPECT_EQ(shown, cellsOf(c.message));
    EXPECT_EQ(colour, kRed);
    EXPECT_EQ(after.rows[0], c.rowsAfter);
    EXPECT_EQ(trimmed(s.dir.str()), c.dirAfter);
    EXPECT_EQ(s.row(20, 63, 79), std::string(17, ' '));
  }
}

TEST_F(FileSelectTest, DottedDirectoryListsItsOwnFilesAndOneCanBeChosen) {
  makeFile(s.folders.drive('A') / "OLD.SET" / "HEAD.IM2");
  s.dir.assign("A:\\OLD.SET\\");
  s.script({key(KEY_DOWN), key(KEY_RET)});
  EXPECT_EQ(s.run(), 2);
  EXPECT_EQ(trimmed(s.path.str()), "A:\\OLD.SET\\HEAD.IM2");
  EXPECT_TRUE(s.machine.bios().beeps().empty());
}

// A directory name longer than 8 bytes shows whole, with "<DIR>" at the end of the shown width,
// and RET on it lists that directory, not the one its first 8 bytes name.
TEST_F(FileSelectTest, LongDirectoryNamesShowWholeAndListTheirOwnDirectory) {
  makeFile(data / "LONGDIR1" / "SHORT.IM2");
  makeFile(data / "LONGDIR1.XYZ" / "LONG.IM2");
  fs::create_directory(data / "ABCDEF.XY");
  View top, second, inside;
  s.script({look(top), key(KEY_DOWN), look(second), key(KEY_DOWN), key(KEY_DOWN), key(KEY_RET), look(inside),
            key(KEY_ESC)});
  EXPECT_EQ(s.run(), KEY_ESC);
  const std::vector<std::string> shown(top.rows.begin(), top.rows.begin() + 7);
  EXPECT_EQ(shown, (std::vector<std::string>{"..       <DIR>", "ABCDEF.XY   <DIR>", "LONGDIR1 <DIR>",
                                             "LONGDIR1.XYZ<DIR>", "SUB      <DIR>", "CASE01   91-05-23",
                                             "CASE02   91-05-23"}));
  EXPECT_EQ(second.field, "A:\\MRIDATA\\ABCDEF.XY\\");
  EXPECT_EQ(inside.rows[1], "LONG     91-05-23");
  EXPECT_EQ(inside.field, "A:\\MRIDATA\\LONGDIR1.XYZ\\..");
  EXPECT_TRUE(s.machine.bios().beeps().empty());
}

TEST_F(FileSelectTest, PagingMovesTheViewAndTheBarStays) {
  manyFiles(s.folders.drive('A') / "P", 30);  // with the parent line: 31 lines
  s.dir.assign("A:\\P\\");
  View rolled, shiftedDown, back, end;
  s.script({key(KEY_ROLL_UP), look(rolled)});
  s.shifted(KEY_DOWN);
  s.script({look(shiftedDown)});
  s.shifted(KEY_UP);
  s.script({key(KEY_ROLL_DOWN), look(back), key(KEY_ROLL_UP), key(KEY_ROLL_UP), key(KEY_ROLL_UP),
            key(KEY_DOWN), look(end), key(KEY_ESC)});
  EXPECT_EQ(s.run(), KEY_ESC);
  EXPECT_EQ(rolled.rows.front(), "F006     91-05-23");  // line 7
  EXPECT_EQ(rolled.rows.back(), "F019     91-05-23");   // line 20
  EXPECT_EQ(rolled.bar, 1);
  EXPECT_EQ(rolled.field, "A:\\P\\F006.IM2");
  EXPECT_EQ(shiftedDown.rows.front(), "F012     91-05-23");
  EXPECT_EQ(back.rows.front(), "..       <DIR>");
  EXPECT_EQ(end.rows.back(), "F030     91-05-23");
  EXPECT_EQ(end.bar, 2);
  EXPECT_EQ(end.field, "A:\\P\\F018.IM2");
}

TEST_F(FileSelectTest, LargeDirectoryShowsThreeHundredAndPagesToItsEnd) {
  manyFiles(s.folders.drive('A') / "BIG", 350);
  s.dir.assign("A:\\BIG\\");
  View first, last;
  s.script({look(first)});
  for (int i = 0; i < 50; ++i) s.script({key(KEY_ROLL_UP)});
  s.script({look(last), key(KEY_ESC)});
  EXPECT_EQ(s.run(), KEY_ESC);
  EXPECT_EQ(first.count, "300");
  EXPECT_EQ(last.count, "300");
  EXPECT_EQ(last.rows.back().substr(0, 4), "F299");  // the parent line and 299 files
}

TEST_F(FileSelectTest, MissingFileInTheSameDirectoryKeepsTheViewWithinTheNewList) {
  manyFiles(s.folders.drive('A') / "P", 30);
  s.dir.assign("A:\\P\\");
  View after;
  s.script({key(KEY_ROLL_UP), key(KEY_ROLL_UP), key(KEY_HOME)});
  s.type("A:\\P\\NONE.IM2");
  s.script({key(KEY_RET), look(after), key(KEY_ESC)});
  // The directory shrinks while the message shows.
  s.host.onBeep = [&] {
    for (int i = 10; i <= 30; ++i)
      fs::remove(s.folders.drive('A') / "P" / ("F0" + std::to_string(i) + ".IM2"));
  };
  EXPECT_EQ(s.run(), KEY_ESC);
  EXPECT_EQ(after.count, " 10");
  EXPECT_EQ(after.rows.front(), "..       <DIR>");
  EXPECT_EQ(after.rows[9], "F009     91-05-23");
  EXPECT_EQ(after.bar, 1);
}

TEST_F(FileSelectTest, BlankDirMeansTheCurrentDirectory) {
  ASSERT_EQ(s.machine.dos().changeDirectory("A:\\MRIDATA"), 0);
  s.dir.assign("");
  View v;
  s.script({look(v), key(KEY_ESC)});
  s.run();
  EXPECT_EQ(v.rows, kDataRows);
  EXPECT_EQ(trimmed(s.dir.str()), "A:\\MRIDATA\\");
}

TEST_F(FileSelectTest, CurrentDirectoryTooLongForDirIsListedFromItsRoot) {
  const std::string above = "AAAAAAAA\\BBBBBBBB\\CCCCCCCC\\DDDDDDDD\\EEEEEEEE\\";
  fs::path host = s.folders.drive('A');
  for (std::string_view part : {"AAAAAAAA", "BBBBBBBB", "CCCCCCCC", "DDDDDDDD", "EEEEEEEE"})
    host /= std::string(part);
  makeFile(host / "F" / "IN_F.IM2");
  makeFile(host / "FF" / "IN_FF.IM2");
  // With its "\" the directory must fit dir's 50 bytes.
  struct Case {
    std::string_view last;
    std::string_view dir;
  };
  for (const Case& c :
       {Case{"F", "A:\\AAAAAAAA\\BBBBBBBB\\CCCCCCCC\\DDDDDDDD\\EEEEEEEE\\F\\"}, Case{"FF", "A:\\"}}) {
    SCOPED_TRACE(c.last);
    ASSERT_EQ(s.machine.dos().changeDirectory("A:\\" + above + std::string(c.last)), 0);
    s.dir.assign("");
    s.script({key(KEY_ESC)});
    s.run();
    EXPECT_EQ(trimmed(s.dir.str()), c.dir);
  }
}

TEST_F(FileSelectTest, CopyInTheListPrintsTheScreenAndTheListGoesOn) {
  View v;
  s.script({key(KEY_DOWN), key(device::KEY_COPY), look(v), key(KEY_ESC)});
  EXPECT_EQ(s.run(), KEY_ESC);
  EXPECT_GT(s.host.printed, 0);
  EXPECT_EQ(v.bar, 2);
}

class DriveModeTest : public FileSelectTest {
 protected:
  DriveModeTest() : FileSelectTest("ABD") { makeFile(s.folders.drive('B') / "ON_B.IM2"); }
};

TEST_F(DriveModeTest, EmptyFieldShowsTheDrivesAndADriveLineListsItsRoot) {
  View drives, b;
  std::vector<uint16_t> header;
  s.script({key(KEY_HOME), key(KEY_RET), look(drives), [&](pc98::Machine&) { header = cells(3, 63, 13); },
            key(KEY_DOWN), key(KEY_RET), look(b), key(KEY_ESC)});
  EXPECT_EQ(s.run(), KEY_ESC);
  EXPECT_EQ(drives.rows,
            (std::vector<std::string>{"A:\\", "B:\\", "C:\\", "", "", "", "", "", "", "", "", "", "", ""}));
  EXPECT_EQ(drives.count, "  3");
  EXPECT_EQ(drives.bar, 1);
  EXPECT_EQ(drives.field, "A:\\");
  const std::vector<uint16_t> expected = cellsOf(fileselect::kDriveHeader);
  EXPECT_EQ(header, std::vector<uint16_t>(expected.begin(), expected.begin() + 13));
  EXPECT_EQ(b.rows[0], "ON_B     91-05-23");
  EXPECT_EQ(trimmed(s.dir.str()), "B:\\");
}

TEST_F(DriveModeTest, TypedDriveLetterListsItsRoot) {
  View b;
  s.script({key(KEY_HOME)});
  s.type("B:");
  s.script({key(KEY_RET), look(b), key(KEY_ESC)});
  EXPECT_EQ(s.run(), KEY_ESC);
  EXPECT_EQ(b.rows[0], "ON_B     91-05-23");
  EXPECT_EQ(b.field, "B:\\ON_B.IM2");
}

TEST_F(DriveModeTest, DirectoryWithoutLinesGivesTheDrivesAndEscThereBlanksDir) {
  s.dir.assign("D:\\");  // an empty root
  View v;
  s.script({look(v), key(KEY_ESC)});
  EXPECT_EQ(s.run(), KEY_ESC);
  EXPECT_EQ(v.rows[2], "C:\\");
  EXPECT_EQ(trimmed(s.dir.str()), "");
  // The next call lists the current directory.
  s.script({look(v), key(KEY_ESC)});
  s.run();
  EXPECT_EQ(v.rows[0], "MRIDATA  <DIR>");
}

}  // namespace
}  // namespace fileselecttest
