// Reading a slice pair: what is read, where it lands, the largest sample, and all-or-nothing.
#include <fstream>

#include "viewer/ViewerRig.h"

namespace {

using namespace viewertest;

struct Load {
  int32_t maxCount = -7;
  int32_t status = -7;
  viewer::LoadOutcome outcome = viewer::LoadOutcome::Loaded;
};

Load load(Rig& rig, std::string_view path) {
  Load result;
  viewer::Viewer& v = rig.viewer();
  v.LOAD_IMAGE(shared::textOf(path), v.firstHalf(), v.secondHalf(), result.maxCount, result.status,
               result.outcome);
  return result;
}

// Sample k of half `second` (0 the first).
int16_t at(Rig& rig, bool second, int k) {
  return rig.sample(second ? rig.viewer().secondHalf() : rig.viewer().firstHalf(), k);
}

// Picture row r, column c written as (r + 1) · 10 + c mod 10, all positive.
int coded(int r, int c) {
  return (r + 1) * 10 + c % 10;
}

void writePair(Rig& rig, std::string_view name, int rows, int base = 0) {
  const std::string n(name);
  rig.folder.write("MRIDATA/" + n + ".IM2",
                   sliceBytes(rows, [&](int r, int c) { return base + coded(r, c); }));
  rig.folder.write("MRIDATA/" + n + ".IM3",
                   sliceBytes(rows, [&](int r, int c) { return base + coded(r + 127, c); }));
}

TEST(LoadImage, FullFilesFillRowsZeroTo126OfEachHalf) {
  Rig rig;
  writePair(rig, "BRAIN01", 128);
  const Load result = load(rig, "A:\\MRIDATA\\BRAIN01.IM2");
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.outcome, viewer::LoadOutcome::Loaded);
  for (int r : {0, 1, 126}) {
    EXPECT_EQ(at(rig, false, 256 * r + 3), coded(r, 3)) << r;
    EXPECT_EQ(at(rig, true, 256 * r + 255), coded(r + 127, 255)) << r;
  }
  // Only the low byte of sample (127, 0) is read; the last 511 bytes of each file are not.
  EXPECT_EQ(at(rig, false, 32512), coded(127, 0) & 0xFF);
  EXPECT_EQ(at(rig, true, 32512), coded(254, 0) & 0xFF);
  EXPECT_EQ(at(rig, false, 32513), 0);
  // IM3 rows 0–124 take part in the maximum: picture row 251.
  EXPECT_EQ(result.maxCount, coded(251, 9));
}

TEST(LoadImage, MaximumCountsIm3Row124AndTheLowByteOfSample127) {
  struct Case {
    const char* name;
    int im2Row, im3Row, value, expected;
  };
  const Case cases[] = {
      {"row 124 of IM3 counts although it is not drawn", -1, 124, 3000, 3000},
      {"rows 125 and 126 of IM3 do not", -1, 125, 3000, 7},
      {"sample (127, 0) of IM2 counts by its low byte", 127, -1, 300, 44},
      // 127 rows: a byte 65024 would count as 0–255.
      {"all negative gives 0", -2, -2, 0, 0},
  };
  for (const Case& c : cases) {
    Rig rig;
    const bool negative = c.im2Row == -2;
    const auto file = [&](int special) {
      return sliceBytes(negative ? 127 : 128, [&](int r, int col) {
        return negative ? -5 : (r == special && col == 0 ? c.value : 7);
      });
    };
    rig.folder.write("MRIDATA/X.IM2", file(c.im2Row));
    rig.folder.write("MRIDATA/X.IM3", file(c.im3Row));
    EXPECT_EQ(load(rig, "A:\\MRIDATA\\X.IM2").maxCount, c.expected) << c.name;
  }
}

TEST(LoadImage, ShortFilesLeaveTheRestOfTheirHalfZero) {
  Rig rig;
  writePair(rig, "FULL", 128, 1000);
  ASSERT_EQ(load(rig, "A:\\MRIDATA\\FULL.IM2").status, 0);
  writePair(rig, "SHORT", 10);
  const Load result = load(rig, "A:\\MRIDATA\\SHORT.IM2");
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(at(rig, false, 256 * 9), coded(9, 0));
  EXPECT_EQ(at(rig, false, 256 * 10), 0) << "not the previous image's sample";
  EXPECT_EQ(at(rig, true, 256 * 126), 0);
  EXPECT_EQ(result.maxCount, coded(136, 9));
}

TEST(LoadImage, APairThatFailsChangesNothing) {
  struct Case {
    const char* name;
    std::string path;
    viewer::LoadOutcome outcome;
    int32_t status;
  };
  const Case cases[] = {
      {"first file missing", "A:\\MRIDATA\\NONE.IM2", viewer::LoadOutcome::NotOpened, 2},
      {"second file missing", "A:\\MRIDATA\\ONLY.IM2", viewer::LoadOutcome::NotOpened, 2},
      {"a directory in place of the second", "A:\\MRIDATA\\DIR.IM2", viewer::LoadOutcome::NotOpened, 5},
      // The kernel refuses to read address 0 of the process's own memory.
      {"first file unreadable", "B:\\MEM", viewer::LoadOutcome::ReadFailed, 5},
  };
  for (const Case& c : cases) {
    Rig rig({{'B', "/proc/self"}});
    writePair(rig, "OLD", 128, 100);
    rig.folder.write("MRIDATA/ONLY.IM2", sliceBytes(128, [](int, int) { return 4000; }));
    rig.folder.write("MRIDATA/DIR.IM2", sliceBytes(128, [](int, int) { return 4000; }));
    rig.folder.folder("MRIDATA/DIR.IM3");
    Load before = load(rig, "A:\\MRIDATA\\OLD.IM2");
    ASSERT_EQ(before.status, 0);
    const std::vector<uint8_t> first(rig.viewer().firstHalf().begin(), rig.viewer().firstHalf().end());
    const std::vector<uint8_t> second(rig.viewer().secondHalf().begin(), rig.viewer().secondHalf().end());
    Load after = before;
    viewer::Viewer& v = rig.viewer();
    v.LOAD_IMAGE(shared::textOf(c.path), v.firstHalf(), v.secondHalf(), after.maxCount, after.status,
                 after.outcome);
    EXPECT_EQ(after.outcome, c.outcome) << c.name;
    EXPECT_EQ(after.status, c.status) << c.name;
    EXPECT_EQ(after.maxCount, before.maxCount) << c.name;
    EXPECT_TRUE(std::equal(first.begin(), first.end(), v.firstHalf().begin())) << c.name;
    EXPECT_TRUE(std::equal(second.begin(), second.end(), v.secondHalf().begin())) << c.name;
  }
}

}  // namespace
