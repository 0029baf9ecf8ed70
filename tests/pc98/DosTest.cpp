#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <ctime>

#include "pc98/Clock.h"
#include "pc98/Dos.h"
#include "pc98/DosTestFolder.h"
#include "pc98/Memory.h"

namespace {

using pc98::Dos;
namespace err = pc98::dosError;

int64_t localSeconds(int year, int month, int day, int hour = 12, int minute = 0, int second = 0) {
  std::tm t{};
  t.tm_year = year - 1900;
  t.tm_mon = month - 1;
  t.tm_mday = day;
  t.tm_hour = hour;
  t.tm_min = minute;
  t.tm_sec = second;
  t.tm_isdst = -1;
  return std::mktime(&t);
}

uint16_t dosDate(int year, int month, int day) {
  return static_cast<uint16_t>(((year - 1980) << 9) | (month << 5) | day);
}

class DosTest : public ::testing::Test {
 protected:
  DosTest() : clock(true) {}
  Dos& dos() {
    if (!dos_)
      dos_ = std::make_unique<Dos>(std::vector<pc98::DriveMapping>{{'A', a.path()}, {'B', b.path()}}, clock);
    return *dos_;
  }
  std::string readAll(uint16_t handle) {
    std::string out;
    std::array<uint8_t, 4096> buffer;
    uint16_t done = 0;
    while (dos().read(handle, buffer, done) == 0 && done > 0)
      out.append(buffer.begin(), buffer.begin() + done);
    return out;
  }
  // Opens for reading and returns the contents, or the error code in `error`.
  std::string contents(std::string_view name, uint16_t& error) {
    uint16_t handle = 0;
    error = dos().open(name, 0, handle);
    if (error) return {};
    std::string out = readAll(handle);
    dos().close(handle);
    return out;
  }
  // Every name find first/next returns, with its attribute.
  std::vector<std::pair<std::string, uint8_t>> found(std::string_view pattern, uint8_t attributes,
                                                     uint16_t& last) {
    std::vector<std::pair<std::string, uint8_t>> names;
    for (last = dos().findFirst(memory, pattern, attributes); last == 0; last = dos().findNext(memory)) {
      names.emplace_back(reinterpret_cast<const char*>(memory.data(dta + pc98::findArea::kName)),
                         memory.read8(dta + pc98::findArea::kAttributes));
    }
    return names;
  }

  dostest::TestFolder a, b;
  pc98::Clock clock;
  pc98::Memory memory;
  const uint32_t dta = Dos::kDefaultDta;

 private:
  std::unique_ptr<Dos> dos_;
};

TEST_F(DosTest, ReadsReportTheShortCountThenZeroAtTheEnd) {
  a.write("MRIDATA/SHORT.IM2", std::string(100, 'x'));
  uint16_t handle = 77;
  ASSERT_EQ(dos().open("A:\\MRIDATA\\SHORT.IM2", 0, handle), 0);
  EXPECT_EQ(handle, Dos::kFirstFileHandle);
  std::vector<uint8_t> buffer(16384);
  uint16_t done = 9;
  EXPECT_EQ(dos().read(handle, buffer, done), 0);
  EXPECT_EQ(done, 100);
  EXPECT_EQ(dos().read(handle, buffer, done), 0);
  EXPECT_EQ(done, 0);
  uint32_t position = 5;
  EXPECT_EQ(dos().seek(handle, 2, 0, position), 0);
  EXPECT_EQ(position, 100u);
  EXPECT_EQ(dos().seek(handle, 0, 98, position), 0);
  EXPECT_EQ(dos().read(handle, buffer, done), 0);
  EXPECT_EQ(done, 2);
  EXPECT_EQ(dos().seek(handle, 1, -200, position), 0);  // 32-bit pointer: wraps, reads nothing
  EXPECT_EQ(position, 0xFFFFFF9Cu);
  EXPECT_EQ(dos().read(handle, buffer, done), 0);
  EXPECT_EQ(done, 0);
  EXPECT_EQ(dos().seek(handle, 3, 0, position), err::kInvalidFunction);
  EXPECT_EQ(dos().write(handle, buffer, done), err::kAccessDenied);  // opened for reading
  EXPECT_EQ(dos().close(handle), 0);
  EXPECT_EQ(dos().close(handle), err::kInvalidHandle);
  EXPECT_EQ(dos().read(handle, buffer, done), err::kInvalidHandle);
  for (uint16_t h : {0, 4, 19, 20, 0xFFFF}) EXPECT_EQ(dos().close(h), err::kInvalidHandle) << h;
}

TEST_F(DosTest, FailedOpensLeaveTheHandleAndSayWhy) {
  a.write("MRIDATA/X.IM2", "x");
  struct Case {
    std::string_view name;
    uint8_t access;
    uint16_t error;
  };
  const Case cases[] = {
      {"A:\\MRIDATA\\NONE.IM2", 0, err::kFileNotFound},
      {"A:\\NODIR\\X.IM2", 0, err::kPathNotFound},
      {"C:\\X.IM2", 0, err::kPathNotFound},
      {"A:\\MRIDATA", 0, err::kAccessDenied},
      {"A:\\MRIDATA\\X.IM2", 3, err::kInvalidAccess},
      {"A:\\MRIDATA\\X.IM2", 0x08, err::kInvalidAccess},
      {"A:\\MRIDATA\\X.IM2\\Y", 0, err::kPathNotFound},
  };
  for (const auto& c : cases) {
    uint16_t handle = 1234;
    EXPECT_EQ(dos().open(c.name, c.access, handle), c.error) << c.name;
    EXPECT_EQ(handle, 1234);
  }
  uint16_t handle = 0;
  EXPECT_EQ(dos().open("A:\\MRIDATA\\X.IM2", 0x40, handle), 0);  // a sharing mode is fine
}

TEST_F(DosTest, FifteenFilesFillTheHandleTable) {
  a.write("X.IM2", "x");
  uint16_t handle = 0;
  for (int i = Dos::kFirstFileHandle; i < Dos::kHandleCount; ++i)
    ASSERT_EQ(dos().open("X.IM2", 0, handle), 0);
  EXPECT_EQ(handle, Dos::kHandleCount - 1);
  EXPECT_EQ(dos().open("X.IM2", 0, handle), err::kTooManyOpenFiles);
  EXPECT_EQ(dos().close(7), 0);
  EXPECT_EQ(dos().open("X.IM2", 0, handle), 0);
  EXPECT_EQ(handle, 7);
}

TEST_F(DosTest, HostNamesAreFoundWithoutRegardToCaseAndCutNamesOpenTheirFile) {
  a.write("mridata/head01.im2", "head");
  a.write("mridata/LongFile.txt", "long");
  a.write("mridata/longfilename.txt", "invisible");
  a.write("mridata/\xEF\xBD\xB1\xEF\xBD\xB2.im2", "kana");   // ｱｲ.im2
  a.write("mridata/\xE8\xA1\xA8\xE7\xA4\xBA.txt", "kanji");  // 表示.txt
  a.write("mridata/\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E\xE3\x81\xAE\xE5\x90\x8D.txt", "too long");
  struct Case {
    std::string_view name;
    const char* content;  // nullptr: not found
  };
  const Case cases[] = {
      {"A:\\MRIDATA\\HEAD01.IM2", "head"},
      {"a:\\mridata\\head01.im2", "head"},
      {"A:\\MRIDATA\\HEAD01.IM2X", "head"},
      {"A:\\MRIDATA\\.\\HEAD01.IM2", "head"},
      {"A:\\MRIDATA\\LONGFILENAME.TXT", "long"},
      {"A:/MRIDATA/\xB1\xB2.IM2", "kana"},
      {"A:\\MRIDATA\\\x95\x5C\x8E\xA6.TXT", "kanji"},
      {"A:\\MRIDATA\\longfilename.txt", "long"},  // cut before it reaches the host
  };
  for (const auto& c : cases) {
    uint16_t error = 0;
    EXPECT_EQ(contents(c.name, error), c.content) << c.name;
    EXPECT_EQ(error, 0) << c.name;
  }
  uint16_t last = 0;
  const auto names = found("A:\\MRIDATA\\*.*", 0, last);
  const std::vector<std::pair<std::string, uint8_t>> expected = {
      {"HEAD01.IM2", 0x20}, {"LONGFILE.TXT", 0x20}, {"\x95\x5C\x8E\xA6.TXT", 0x20}, {"\xB1\xB2.IM2", 0x20}};
  EXPECT_EQ(names, expected);
  EXPECT_EQ(last, err::kNoMoreFiles);
}

TEST_F(DosTest, NameTwinsOnTheHostShowOnceAndOpenTheSameFile) {
  a.write("ReadMe.txt", "mixed");
  a.write("README.TXT", "upper");
  a.write("readme.txt", "lower");
  uint16_t error = 0;
  EXPECT_EQ(contents("readme.txt", error), "upper");  // the first in host byte order
  uint16_t last = 0;
  EXPECT_EQ(found("*.*", 0x10, last).size(), 1u);
}

TEST_F(DosTest, NothingOutsideTheDrivesFolderIsReachable) {
  dostest::TestFolder outside;
  outside.write("S.TXT", "secret");
  a.write("REAL.TXT", "real");
  a.write("SUB/X.TXT", "sub");
  std::filesystem::create_directory_symlink(outside.path(), a / "OUT");
  std::filesystem::create_symlink(outside / "S.TXT", a / "LEAK.TXT");
  std::filesystem::create_symlink(std::filesystem::path("..") / ".." / outside.path().filename() / "S.TXT",
                                  a / "SUB" / "REL.TXT");
  std::filesystem::create_symlink("REAL.TXT", a / "IN.TXT");
  std::filesystem::create_directory_symlink("SUB", a / "INDIR");
  std::filesystem::create_symlink("NOWHERE.TXT", a / "DANGLE.TXT");
  const std::string absolute = (outside / "S.TXT").string();
  const std::string drive = a.path().filename().string();
  struct Case {
    std::string name;
    uint16_t error;
  };
  const Case cases[] = {
      {"A:\\..\\" + outside.path().filename().string() + "\\S.TXT", err::kPathNotFound},
      {"A:\\..\\..", err::kPathNotFound},
      {"..\\S.TXT", err::kPathNotFound},
      {"A:\\SUB\\..\\..\\" + drive + "\\REAL.TXT", err::kPathNotFound},
      {absolute, err::kPathNotFound},
      {"A:\\OUT\\S.TXT", err::kPathNotFound},
      {"A:\\LEAK.TXT", err::kFileNotFound},
      {"A:\\SUB\\REL.TXT", err::kFileNotFound},
      {"A:\\DANGLE.TXT", err::kFileNotFound},
      {std::string("REAL.TXT\0", 9), err::kFileNotFound},
      {std::string("A:\\SUB\0\\X.TXT", 13), err::kPathNotFound},
      {"REAL\x0A.TXT", err::kFileNotFound},
      {"A:\\IN.TXT", 0},
      {"A:\\INDIR\\X.TXT", 0},
      {"A:\\INDIR\\..\\REAL.TXT", 0},
  };
  for (const auto& c : cases) {
    uint16_t error = 0;
    const std::string got = contents(c.name, error);
    EXPECT_EQ(error, c.error) << c.name;
    EXPECT_NE(got, "secret") << c.name;
  }
  uint16_t last = 0;
  std::vector<std::string> names;
  for (const auto& [name, attributes] : found("A:\\*.*", 0x10, last)) names.push_back(name);
  EXPECT_EQ(names, (std::vector<std::string>{"IN.TXT", "INDIR", "REAL.TXT", "SUB"}));
  uint16_t handle = 0;
  EXPECT_EQ(dos().create("A:\\LEAK.TXT", handle), err::kAccessDenied);  // never through the link
  EXPECT_EQ(dos().create("A:\\OUT\\NEW.TXT", handle), err::kPathNotFound);
  EXPECT_EQ(outside.read("S.TXT"), "secret");
  EXPECT_FALSE(std::filesystem::exists(outside / "NEW.TXT"));
}

TEST_F(DosTest, FifosAndSocketsAreNeitherListedNorOpened) {
  ASSERT_EQ(::mkfifo((a / "PIPE.IM2").c_str(), 0644), 0);
  const int sock = ::socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  const std::string socketPath = (a / "SOCK.IM2").string();
  const bool haveSocket = socketPath.size() < sizeof(address.sun_path);
  if (haveSocket) {
    socketPath.copy(address.sun_path, socketPath.size());
    ASSERT_EQ(::bind(sock, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
  }
  a.write("REAL.IM2", "r");
  for (std::string_view name : {"PIPE.IM2", "SOCK.IM2"}) {
    uint16_t handle = 0;
    EXPECT_EQ(dos().open(name, 0, handle), err::kFileNotFound) << name;
    EXPECT_EQ(dos().create(name, handle), err::kAccessDenied) << name;
  }
  uint16_t last = 0;
  EXPECT_EQ(found("*.IM2", 0x10, last), (std::vector<std::pair<std::string, uint8_t>>{{"REAL.IM2", 0x20}}));
  ::close(sock);
}

TEST_F(DosTest, ReadOnlyFilesOpenForReadingOnly) {
  const auto file = a.write("RO.IM2", "ro");
  std::filesystem::permissions(file, std::filesystem::perms::owner_read | std::filesystem::perms::group_read);
  uint16_t error = 0;
  EXPECT_EQ(contents("RO.IM2", error), "ro");
  uint16_t handle = 0;
  EXPECT_EQ(dos().open("RO.IM2", 1, handle), err::kAccessDenied);
  EXPECT_EQ(dos().open("RO.IM2", 2, handle), err::kAccessDenied);
  EXPECT_EQ(dos().create("RO.IM2", handle), err::kAccessDenied);
  EXPECT_EQ(a.read("RO.IM2"), "ro");
  uint16_t last = 0;
  EXPECT_EQ(found("RO.IM2", 0, last), (std::vector<std::pair<std::string, uint8_t>>{{"RO.IM2", 0x21}}));
}

TEST_F(DosTest, CreatedFilesAreWrittenReadBackAndCutByAnEmptyWrite) {
  a.folder("OUT");
  uint16_t handle = 0;
  ASSERT_EQ(dos().create("A:\\OUT\\new.dat", handle), 0);
  const std::string text = "0123456789";
  uint16_t done = 0;
  EXPECT_EQ(dos().write(handle, {reinterpret_cast<const uint8_t*>(text.data()), text.size()}, done), 0);
  EXPECT_EQ(done, 10);
  uint32_t position = 0;
  EXPECT_EQ(dos().seek(handle, 0, 4, position), 0);
  EXPECT_EQ(dos().write(handle, {}, done), 0);
  EXPECT_EQ(dos().seek(handle, 0, 0, position), 0);
  EXPECT_EQ(readAll(handle), "0123");
  EXPECT_EQ(dos().close(handle), 0);
  EXPECT_EQ(a.read("OUT/NEW.DAT"), "0123");
  ASSERT_EQ(dos().create("A:\\OUT\\NEW.DAT", handle), 0);  // truncates
  EXPECT_EQ(dos().close(handle), 0);
  EXPECT_EQ(a.read("OUT/NEW.DAT"), "");
  EXPECT_EQ(dos().create("A:\\NODIR\\NEW.DAT", handle), err::kPathNotFound);
  EXPECT_EQ(dos().create("A:\\OUT", handle), err::kAccessDenied);
  EXPECT_EQ(dos().create("A:\\OUT\\BAD|.DAT", handle), err::kFileNotFound);
  ASSERT_EQ(dos().create("A:\\OUT\\\xB1.DAT", handle), 0);  // half-width katakana in UTF-8 on the host
  EXPECT_TRUE(std::filesystem::exists(a / "OUT" / "\xEF\xBD\xB1.DAT"));
}

TEST_F(DosTest, FindListsDotsFirstInASubdirectoryAndFillsTheWorkArea) {
  a.write("MRIDATA/CASE01.IM2", std::string(65536, '\0'));
  a.write("MRIDATA/CASE02.IM2", "2");
  a.write("MRIDATA/NOTE.TXT", "n");
  a.write("MRIDATA/CASE01.IM", "no");
  a.folder("MRIDATA/SUB");
  dostest::TestFolder::setModified(a / "MRIDATA/CASE01.IM2", localSeconds(1991, 5, 23, 13, 45, 31));
  uint16_t last = 0;
  using List = std::vector<std::pair<std::string, uint8_t>>;
  EXPECT_EQ(found("A:\\MRIDATA\\*.IM2", 0x10, last), (List{{"CASE01.IM2", 0x20}, {"CASE02.IM2", 0x20}}));
  EXPECT_EQ(last, err::kNoMoreFiles);
  EXPECT_EQ(found("A:\\MRIDATA\\*.*", 0x10, last), (List{{".", 0x10},
                                                         {"..", 0x10},
                                                         {"CASE01.IM", 0x20},
                                                         {"CASE01.IM2", 0x20},
                                                         {"CASE02.IM2", 0x20},
                                                         {"NOTE.TXT", 0x20},
                                                         {"SUB", 0x10}}));
  EXPECT_EQ(found("A:\\MRIDATA\\*.*", 0, last).size(), 4u);            // files only
  EXPECT_EQ(found("A:\\*.*", 0x10, last), (List{{"MRIDATA", 0x10}}));  // no dots at a root

  ASSERT_EQ(dos().findFirst(memory, "A:\\MRIDATA\\CASE01.IM2", 0x10), 0);
  EXPECT_EQ(memory.read8(dta + 0x15), 0x20);
  EXPECT_EQ(memory.read16(dta + 0x16), (13 << 11) | (45 << 5) | 15);
  EXPECT_EQ(memory.read16(dta + 0x18), dosDate(1991, 5, 23));
  EXPECT_EQ(memory.read16(dta + 0x1A) | (memory.read16(dta + 0x1C) << 16), 65536);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(memory.data(dta + 0x1E)), 13),
            std::string("CASE01.IM2\0\0\0", 13));

  EXPECT_EQ(dos().findFirst(memory, "A:\\MRIDATA\\*.DCM", 0x10), err::kFileNotFound);
  EXPECT_EQ(dos().findNext(memory), err::kNoMoreFiles);
  EXPECT_EQ(dos().findFirst(memory, "A:\\NODIR\\*.*", 0x10), err::kPathNotFound);
  EXPECT_EQ(dos().findFirst(memory, "C:\\*.*", 0x10), err::kPathNotFound);
}

TEST_F(DosTest, FindIsASnapshotAndUsesTheDtaGiven) {
  a.write("A1.IM2", "1");
  a.write("A2.IM2", "2");
  const uint32_t area = pc98::AddressMap::linear(0x2000, 0x0010);
  dos().setDta(area);
  ASSERT_EQ(dos().findFirst(memory, "*.IM2", 0), 0);
  std::filesystem::remove(a / "A2.IM2");
  a.write("A3.IM2", "3");
  ASSERT_EQ(dos().findNext(memory), 0);
  EXPECT_STREQ(reinterpret_cast<const char*>(memory.data(area + 0x1E)), "A2.IM2");
  EXPECT_EQ(dos().findNext(memory), err::kNoMoreFiles);
  EXPECT_EQ(memory.read8(Dos::kDefaultDta + 0x1E), 0);
}

TEST(DosStamp, HostTimesBecomeLocalDosDatesWithinTheDosRange) {
  struct Case {
    int64_t seconds;
    uint16_t date;
    uint16_t time;
  };
  const Case cases[] = {
      {localSeconds(2000, 2, 29, 23, 59, 59), dosDate(2000, 2, 29), (23 << 11) | (59 << 5) | 29},
      {localSeconds(1980, 1, 1, 0, 0, 0), dosDate(1980, 1, 1), 0},
      {localSeconds(1979, 12, 31, 23, 0, 0), dosDate(1980, 1, 1), 0},
      {0, dosDate(1980, 1, 1), 0},
      {-86400LL * 365 * 100, dosDate(1980, 1, 1), 0},
      {localSeconds(2107, 12, 31, 10, 0, 0), dosDate(2107, 12, 31), 10 << 11},
      {localSeconds(2108, 1, 1, 10, 0, 0), dosDate(2107, 12, 31), (23 << 11) | (59 << 5) | 29},
      {86400LL * 365 * 1000, dosDate(2107, 12, 31), (23 << 11) | (59 << 5) | 29},
  };
  for (const auto& c : cases) {
    const auto stamp = pc98::dosStampOf(c.seconds);
    EXPECT_EQ(stamp.date, c.date) << c.seconds;
    EXPECT_EQ(stamp.time, c.time) << c.seconds;
  }
}

TEST_F(DosTest, DrivesAndCurrentDirectories) {
  a.folder("MRIDATA/SUB");
  b.folder("DATA");
  EXPECT_EQ(dos().currentDrive(), 0);
  bool remote = true;
  for (uint8_t d : {0, 1, 2}) EXPECT_EQ(dos().queryRemote(d, remote), 0) << int(d);
  EXPECT_FALSE(remote);
  for (uint8_t d : {3, 15, 16, 255}) EXPECT_EQ(dos().queryRemote(d, remote), err::kInvalidDrive) << int(d);

  std::string path = "old";
  EXPECT_EQ(dos().currentDirectory(0, path), 0);
  EXPECT_EQ(path, "");
  EXPECT_EQ(dos().changeDirectory("mridata\\sub"), 0);
  EXPECT_EQ(dos().changeDirectory("B:\\DATA"), 0);  // another drive's directory; the drive stays
  EXPECT_EQ(dos().currentDirectory(1, path), 0);
  EXPECT_EQ(path, "MRIDATA\\SUB");
  EXPECT_EQ(dos().currentDirectory(2, path), 0);
  EXPECT_EQ(path, "DATA");
  EXPECT_EQ(dos().currentDirectory(3, path), err::kInvalidDrive);
  EXPECT_EQ(path, "DATA");
  for (std::string_view bad : {"NONE", "..\\..\\..", "\\MRIDATA\\SUB\\NONE", "C:\\", ""}) {
    EXPECT_EQ(dos().changeDirectory(bad), err::kPathNotFound) << bad;
  }
  EXPECT_EQ(dos().changeDirectory(".."), 0);
  EXPECT_EQ(dos().currentDirectory(0, path), 0);
  EXPECT_EQ(path, "MRIDATA");

  EXPECT_EQ(dos().setDrive(1), pc98::kDriveCount);
  EXPECT_EQ(dos().currentDrive(), 1);
  dos().setDrive(5);  // not mapped: stays on B:
  EXPECT_EQ(dos().currentDrive(), 1);
  EXPECT_EQ(dos().currentDirectory(0, path), 0);
  EXPECT_EQ(path, "DATA");
}

TEST(DosDrives, BadMappingsAreRefusedAndTheFirstLetterIsCurrent) {
  pc98::Clock clock(true);
  dostest::TestFolder folder;
  using Mappings = std::vector<pc98::DriveMapping>;
  EXPECT_THROW(Dos(Mappings{{'P', folder.path()}}, clock), std::invalid_argument);
  EXPECT_THROW(Dos(Mappings{{'A', folder.path()}, {'a', folder.path()}}, clock), std::invalid_argument);
  Dos dos(Mappings{{'d', folder.path()}, {'C', folder.path()}}, clock);
  EXPECT_EQ(dos.currentDrive(), 2);
}

TEST(DosClock, DateAndTimeMoveOnWithTheMachinesClock) {
  pc98::Clock clock(true);
  dostest::TestFolder folder;
  Dos dos({{'A', folder.path()}}, clock);
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  const auto today = dos.date();
  EXPECT_EQ(today.year, local.tm_year + 1900);
  EXPECT_GE(today.month, 1);
  const auto before = dos.time();
  clock.advanceMs(24 * 3600 * 1000);
  EXPECT_EQ(dos.date().weekday, (today.weekday + 1) % 7);
  EXPECT_EQ(dos.time().minute, before.minute);
}

}  // namespace
