#include <gtest/gtest.h>

#include <deque>
#include <vector>

#include "GraphicsRig.h"

namespace graphics::test {
namespace {

void paint(Rig& rig, int x, int y, int fill, int border) {
  rig.send16(DRV_PAINT, {{0, x}, {2, y}}, {{4, fill}, {5, border}});
}

// What a fill must reach: the 4-connected non-border pixels around the seed inside the view.
std::vector<bool> reference(const Rig& rig, int sx, int sy, uint8_t border, const ViewRect& v) {
  std::vector<bool> reached(640 * 400, false);
  if (rig.pixel(sx, sy) == border) return reached;
  std::deque<std::pair<int, int>> todo{{sx, sy}};
  reached[sy * 640 + sx] = true;
  while (!todo.empty()) {
    auto [x, y] = todo.front();
    todo.pop_front();
    for (auto [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
      const int nx = x + dx, ny = y + dy;
      if (nx < v.x1 || nx > v.x2 || ny < v.y1 || ny > v.y2 || reached[ny * 640 + nx]) continue;
      if (rig.pixel(nx, ny) == border) continue;
      reached[ny * 640 + nx] = true;
      todo.push_back({nx, ny});
    }
  }
  return reached;
}

TEST(Paint, FillsTheInsideOfABox) {
  Rig rig;
  rig.send16(DRV_LINE, {{0, 10}, {2, 10}, {4, 20}, {6, 20}}, {{8, 7}, {9, 1}});
  paint(rig, 15, 15, 4, 7);
  EXPECT_EQ(rig.status(), kDone);
  EXPECT_EQ(rig.picture(9, 9, 11, 11), rows({"...", ".77", ".74"}));
  int inside = 0;
  for (int y = 0; y < 400; ++y)
    for (int x = 0; x < 640; ++x) inside += rig.pixel(x, y) == 4;
  EXPECT_EQ(inside, 9 * 9);
}

TEST(Paint, MatchesTheConnectedRegionOfATangledBorder) {
  Rig rig;
  // Walls with gaps, pockets and overhangs: a fill has to turn back around them.
  uint32_t seed = 12345;
  for (int i = 0; i < 60; ++i) {
    seed = seed * 1103515245 + 12345;
    const int x = 20 + (seed >> 8) % 200, y = 20 + (seed >> 16) % 150, len = 5 + (seed >> 4) % 60;
    const bool across = seed & 1;
    rig.send16(DRV_LINE, {{0, x}, {2, y}, {4, across ? x + len : x}, {6, across ? y : y + len}}, {{8, 7}});
  }
  rig.send16(DRV_LINE, {{0, 10}, {2, 10}, {4, 250}, {6, 200}}, {{8, 7}, {9, 1}});
  const ViewRect v{};
  const std::vector<bool> want = reference(rig, 15, 15, 7, v);
  paint(rig, 15, 15, 4, 7);
  ASSERT_EQ(rig.status(), kDone);
  for (int y = 0; y < 400; ++y)
    for (int x = 0; x < 640; ++x) ASSERT_EQ(rig.pixel(x, y) == 4, want[y * 640 + x]) << x << "," << y;
}

TEST(Paint, TheViewEdgesAreBorders) {
  Rig rig;
  rig.view(100, 100, 199, 149);
  paint(rig, 150, 120, 3, 7);
  EXPECT_EQ(rig.litPixels(), 100 * 50);
  EXPECT_EQ(rig.pixel(100, 100), 3);
  EXPECT_EQ(rig.pixel(199, 149), 3);
}

TEST(Paint, SeedOnTheBorderFillsNothingAndSeedOutsideTheViewIsRefused) {
  Rig rig;
  rig.fillScreen(7);
  paint(rig, 5, 5, 4, 7);
  EXPECT_EQ(rig.status(), kDone);
  rig.view(10, 10, 20, 20);
  paint(rig, 5, 5, 4, 0);
  EXPECT_EQ(rig.status(), kRefused);
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 30; ++x) ASSERT_EQ(rig.pixel(x, y), 7);
}

TEST(Paint, FillColourEqualToTheRegionStillEnds) {
  Rig rig;
  paint(rig, 300, 200, 0, 7);  // every filled pixel looks unfilled
  EXPECT_EQ(rig.status(), kDone);
  paint(rig, 300, 200, 0xFF, 3);  // FFh: the foreground colour
  EXPECT_EQ(rig.litPixels(), 640 * 400);
  EXPECT_EQ(rig.pixel(0, 0), 7);
}

TEST(Paint, StopsWhenTheSpanQueueIsFullKeepingWhatIsFilled) {
  Rig rig;
  for (int x = 1; x < 640; x += 2) rig.setPixel(x, 201, 7);  // 320 separate runs below the seed row
  paint(rig, 0, 200, 4, 7);
  EXPECT_EQ(rig.status(), kWorkAreaFull);
  EXPECT_EQ(rig.pixel(320, 200), 4);
  EXPECT_EQ(rig.pixel(0, 201), 4);
}

TEST(TilePaint, TileAnchoredAtTheViewAndShortTileRefused) {
  Rig rig;
  rig.writeBytes(kBuffer, {0xC0, 0, 0, 0, 0x30, 0, 0, 0});
  rig.view(5, 3, 40, 30);
  rig.send16(DRV_TILE_PAINT, {{5, kBuffer.offset}, {7, kBuffer.segment}, {0, 10}, {2, 10}}, {{4, 8}, {9, 7}});
  EXPECT_EQ(rig.status(), kDone);
  EXPECT_EQ(rig.picture(5, 3, 14, 4), rows({"11......11", "..11......"}));
  Rig shortTile;
  shortTile.send16(DRV_TILE_PAINT, {{5, kBuffer.offset}, {7, kBuffer.segment}, {0, 10}, {2, 10}},
                {{4, 2}, {9, 7}});
  EXPECT_EQ(shortTile.status(), kRefused);
  EXPECT_EQ(shortTile.litPixels(), 0);
}

}  // namespace
}  // namespace graphics::test
