// The five colour tables and their cycle.
#include "viewer/ViewerRig.h"
#include "pc98/Palette.h"

namespace {

using namespace viewertest;

std::array<int, 3> entry(const Rig& rig, int i) {
  const pc98::Rgb4 c = rig.machine.palette().analog[static_cast<std::size_t>(i)];
  return {c.r, c.g, c.b};
}

TEST(ColourTables, TheCycleRunsThroughFiveTablesAndBackToGrey) {
  Rig rig;
  rig.initialise();
  viewer::Viewer& v = rig.viewer();
  v.LOAD_COLOR_TABLE(1);
  for (int i = 0; i < 16; ++i) EXPECT_EQ(entry(rig, i), (std::array{i, i, i}));
  const std::array<std::array<int, 3>, 5> index3{{{3, 3, 3}, {0, 0, 12}, {8, 0, 0}, {0, 5, 0}, {0, 0, 10}}};
  const std::array<std::array<int, 3>, 5> index11{
      {{11, 11, 11}, {15, 0, 0}, {15, 12, 0}, {8, 15, 0}, {3, 13, 15}}};
  for (int n = 2; n <= 6; ++n) {
    v.NEXT_COLOR_TABLE();
    const int table = n > 5 ? 1 : n;
    EXPECT_EQ(v.state().colorTableNumber, table);
    EXPECT_EQ(entry(rig, 3), index3[static_cast<std::size_t>(table - 1)]) << table;
    EXPECT_EQ(entry(rig, 11), index11[static_cast<std::size_t>(table - 1)]) << table;
    EXPECT_EQ(entry(rig, 0), (std::array{0, 0, 0})) << table;
    EXPECT_EQ(entry(rig, 15), (std::array{15, 15, 15})) << table;
  }
}

}  // namespace
