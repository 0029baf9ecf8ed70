#include <gtest/gtest.h>

#include "pc98/DosPath.h"

namespace {

using pc98::DosName;
using pc98::PathUse;
using pc98::ResolvedPath;

struct ComponentCase {
  std::string_view given;
  bool wildcards;
  const char* read;  // nullptr: refused
};

TEST(DosPath, ComponentsAreReadAsMsDosReadsThem) {
  const ComponentCase cases[] = {
      {"HEAD01.IM2", false, "HEAD01.IM2"},
      {"head01.im2", false, "HEAD01.IM2"},
      {"HEAD01.IM2X", false, "HEAD01.IM2"},
      {"LONGFILENAME.TXT", false, "LONGFILE.TXT"},
      {"ABCDEFGHIJ", false, "ABCDEFGH"},
      {"HEAD01.IM2   ", false, "HEAD01.IM2"},  // blanks are padding
      {"HEAD  .IM2", false, "HEAD.IM2"},
      {"NOEXT.", false, "NOEXT"},
      {"A-B_C~1.$$$", false, "A-B_C~1.$$$"},
      {"\xB1\xB2\xB3.IM2", false, "\xB1\xB2\xB3.IM2"},          // half-width katakana
      {"\x95\x5C\x8E\xA6.TXT", false, "\x95\x5C\x8E\xA6.TXT"},  // trail bytes 5Ch kept
      {"\x82\x61\x82\x62", false, "\x82\x61\x82\x62"},          // full-width letters not folded
      {"ABCDEFG\x95\x5C.X", false, "ABCDEFG.X"},                // a pair is not split by the cut
      {"*.IM2", true, "????????.IM2"},
      {"CASE?.*", true, "CASE?.???"},
      {"A*B.C", true, "A???????.C"},
      {"*.IM2", false, nullptr},
      {"", false, nullptr},
      {".TXT", false, nullptr},
      {"   ", false, nullptr},
      {"A B.TXT", false, nullptr},
      {"A.B.C", false, nullptr},
      {"A.B C", false, nullptr},
      {"A\x01.TXT", false, nullptr},
      {std::string_view("A\0B", 3), false, nullptr},
      {"A<B", false, nullptr},
      {"A|B", false, nullptr},
      {"A:B", false, nullptr},
      {"A\x7F", false, nullptr},
      {"A\xFF", false, nullptr},
      {"A\x95", false, nullptr},      // lead byte without its trail
      {"A\x95\x20", false, nullptr},  // lead byte with a bad trail
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.given));
    const auto name = pc98::readComponent(c.given, c.wildcards);
    if (!c.read) {
      EXPECT_FALSE(name);
    } else {
      ASSERT_TRUE(name);
      std::string shown = name->text();
      EXPECT_EQ(shown, c.read);
    }
  }
}

TEST(DosPath, HostNamesMustAlreadyBeExact) {
  EXPECT_TRUE(pc98::exactName("head01.im2"));
  EXPECT_TRUE(pc98::exactName("NOEXT"));
  for (std::string_view bad :
       {"longfilename.txt", "head01.im2x", "a.b.c", "a b", "noext.", ".hidden", "a+b"}) {
    EXPECT_FALSE(pc98::exactName(bad)) << bad;
  }
}

TEST(DosPath, PatternsMatchFieldByField) {
  const auto name = *pc98::readComponent("CASE01.IM2", false);
  EXPECT_TRUE(name.matches(*pc98::readComponent("*.IM2", true)));
  EXPECT_TRUE(name.matches(*pc98::readComponent("*.*", true)));
  EXPECT_FALSE(name.matches(*pc98::readComponent("*", true)));  // "*" has no extension
  EXPECT_FALSE(name.matches(*pc98::readComponent("*.IM", true)));
  EXPECT_FALSE(DosName::dot().matches(*pc98::readComponent("*.IM2", true)));
  EXPECT_TRUE(DosName::dotDot().matches(*pc98::readComponent("*.*", true)));
  EXPECT_EQ(DosName::dotDot().text(), "..");
}

class Resolve : public ::testing::Test {
 protected:
  Resolve() { current[0] = {*pc98::readComponent("MRIDATA", false)}; }
  uint16_t resolve(std::string_view name, PathUse use = PathUse::File) {
    const pc98::DriveView view{0, 0b11, current};
    return pc98::resolvePath(name, use, view, path);
  }
  std::string shown() const {
    std::string s = std::string(1, static_cast<char>('A' + path.drive)) + ":";
    for (const auto& e : path.entries) s += "\\" + e.text();
    return s;
  }
  std::array<std::vector<DosName>, pc98::kDriveCount> current;
  ResolvedPath path;
};

TEST_F(Resolve, NamesResolveAgainstTheDrivesCurrentDirectory) {
  struct Case {
    std::string_view name;
    const char* resolved;
    bool named;
  };
  const Case cases[] = {
      {"X.IM2", "A:\\MRIDATA\\X.IM2", true},
      {"a:x.im2", "A:\\MRIDATA\\X.IM2", true},
      {"\\MRIDATA\\SUB\\X.IM2", "A:\\MRIDATA\\SUB\\X.IM2", true},
      {"/mridata/sub/x.im2", "A:\\MRIDATA\\SUB\\X.IM2", true},
      {"..\\X", "A:\\X", true},
      {".\\SUB\\..\\X", "A:\\MRIDATA\\X", true},
      {"B:X", "B:\\X", true},
      {"A:\\LONGDIRECTORY\\HEAD01.IM2X", "A:\\LONGDIRE\\HEAD01.IM2", true},
      {"A:\\", "A:", false},
      {"A:", "A:\\MRIDATA", false},
      {"SUB\\", "A:\\MRIDATA\\SUB", false},
      {"..", "A:", false},
      {"\\\x95\x5C\\X", "A:\\\x95\x5C\\X", true},  // a trail byte 5Ch is no separator
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.name));
    ASSERT_EQ(resolve(c.name), 0);
    EXPECT_EQ(shown(), c.resolved);
    EXPECT_EQ(path.named, c.named);
  }
}

TEST_F(Resolve, NothingRisesAboveARootOrLeavesTheDrives) {
  struct Case {
    std::string_view name;
    PathUse use;
    uint16_t error;
  };
  const Case cases[] = {
      {"A:\\..", PathUse::File, 3},
      {"A:\\..\\..\\etc\\passwd", PathUse::File, 3},
      {"..\\..\\X", PathUse::File, 3},
      {"\\..\\MRIDATA\\X", PathUse::Directory, 3},
      {"C:\\X", PathUse::File, 3},  // not mapped
      {"P:\\X", PathUse::File, 3},  // beyond O:
      {"1:\\X", PathUse::File, 3},
      {"\\\\host\\share\\X", PathUse::File, 3},
      {"A:\\MRIDATA\\\\X", PathUse::File, 3},
      {"A:\\BAD DIR\\X", PathUse::File, 3},
      {"A:\\B*\\X", PathUse::Pattern, 3},
      {std::string_view("A:\\MRI\0DATA\\X", 13), PathUse::File, 3},
      {"A:\\MRIDATA\\X\x1B.IM2", PathUse::File, 2},
      {std::string_view("X.IM2\0../../etc", 15), PathUse::File, 3},
      {"A:\\MRIDATA\\*.IM2", PathUse::File, 2},
      {"A:\\...", PathUse::File, 2},
      {"", PathUse::File, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.name));
    EXPECT_EQ(resolve(c.name, c.use), c.error);
  }
}

}  // namespace
