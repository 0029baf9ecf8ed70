// The window mapping table and the drawing of the picture through it.
#include <algorithm>
#include <array>
#include <cmath>
#include <random>
#include <utility>

#include "viewer/RowMapper.h"
#include "viewer/ViewerRig.h"

namespace {

using namespace viewertest;

struct WindowCase {
  int32_t level, width;
  std::vector<std::pair<int, int>> sampleToIndex;
};

TEST(BuildColorLut, WindowsMapSamplesToTheirSteps) {
  const WindowCase cases[] = {
      {1500, 2000, {{0, 0}, {624, 0}, {625, 1}, {749, 1}, {750, 2}, {2374, 14}, {2375, 15}, {4095, 15}}},
      // The lower edge is clamped to 0 and the band is not re-centred.
      {500, 2000, {{0, 0}, {124, 0}, {125, 1}, {1874, 14}, {1875, 15}}},
      // The single-precision scale 5.3333335 lands 2049 on 10, not 9.
      {2048, 3, {{2046, 0}, {2047, 0}, {2048, 5}, {2049, 10}, {2050, 15}, {4095, 15}}},
      {100, 7, {{97, 0}, {98, 2}, {101, 9}, {103, 13}, {104, 15}}},
      // A negative width runs the scale the other way.
      {1000, -100, {{4095, 0}, {1044, 0}, {1000, 7}, {950, 15}, {0, 15}}},
      // A zero width is a threshold at the lower edge.
      {1000, 0, {{0, 0}, {999, 0}, {1000, 15}, {4095, 15}}},
      {-500, 0, {{0, 15}, {4095, 15}}},
  };
  for (const WindowCase& c : cases) {
    std::array<int16_t, viewer::kLutEntries> table{};
    viewer::Viewer::BUILD_COLOR_LUT(c.level, c.width, 16, table);
    for (auto [sample, index] : c.sampleToIndex) {
      EXPECT_EQ(table[static_cast<std::size_t>(sample)], index)
          << "window (" << c.level << ", " << c.width << "), sample " << sample;
    }
  }
}

TEST(BuildColorLut, ExtremeWindowsStayWithinTheIndices) {
  for (auto [level, width] : {std::pair{INT32_MIN, INT32_MAX}, {INT32_MAX, 1}, {0, INT32_MIN}, {4095, -1}}) {
    std::array<int16_t, viewer::kLutEntries> table{};
    viewer::Viewer::BUILD_COLOR_LUT(level, width, 16, table);
    for (int16_t entry : table) ASSERT_TRUE(entry >= 0 && entry <= 15) << level << ", " << width;
  }
}

// The table as a plain loop of doubles builds it, one entry at a time.
std::array<int16_t, viewer::kLutEntries> plainTable(int32_t level, int32_t width, int32_t colourCount) {
  std::array<int16_t, viewer::kLutEntries> table{};
  const int64_t lower = viewer::windowLower(level, width);
  const float scale = width == 0 ? 0.0f : static_cast<float>(colourCount) / static_cast<float>(width);
  for (int32_t v = 0; v < 4096; ++v) {
    double t = width == 0 ? (v < lower ? 0.0 : colourCount - 1) : std::trunc(double(v - lower) * double(scale));
    t = std::min<double>(std::max(t, 0.0), colourCount - 1);
    table[static_cast<std::size_t>(v)] = static_cast<int16_t>(t);
  }
  return table;
}

struct Window {
  int32_t level, width, colours;
};
// Wide and narrow, clamped at 0, negative and zero widths, 8 colours, and the extremes.
constexpr Window kWindows[] = {{1500, 2000, 16}, {500, 2000, 16}, {2048, 3, 16},     {100, 7, 16},
                               {1000, -100, 16}, {1000, 0, 16},   {-500, 0, 16},     {2048, 4096, 16},
                               {300, 40, 8},     {4000, 16, 16},  {2000, 1, 16},     {INT32_MIN, INT32_MAX, 16},
                               {INT32_MAX, 1, 16}, {0, INT32_MIN, 16}, {4095, -1, 16}, {0, 1, 1}};

TEST(BuildColorLut, EveryEntryIsThePlainLoops) {
  for (const Window& w : kWindows) {
    std::array<int16_t, viewer::kLutEntries> table{};
    viewer::Viewer::BUILD_COLOR_LUT(w.level, w.width, w.colours, table);
    ASSERT_EQ(table, plainTable(w.level, w.width, w.colours)) << "window (" << w.level << ", " << w.width << ")";
  }
}

// A row of little-endian samples: every value of the table, both ends and far outside it.
std::array<uint8_t, 512> sampleRow(int start, std::mt19937& random) {
  std::array<uint8_t, 512> row{};
  for (int i = 0; i < 256; ++i) {
    int v = start + i;
    if (i % 17 == 0) v = static_cast<int>(random() % 65536) - 32768;
    if (i == 255) v = start == 0 ? -32768 : 32767;
    row[static_cast<std::size_t>(2 * i)] = static_cast<uint8_t>(v);
    row[static_cast<std::size_t>(2 * i + 1)] = static_cast<uint8_t>(static_cast<uint16_t>(v) >> 8);
  }
  return row;
}

void expectMapsLikeLookups(std::span<const int16_t, viewer::kLutEntries> table, const std::string& what) {
  std::mt19937 random(7);
  const viewer::RowMapper mapper(table);
  for (int start = 0; start < 4096; start += 240) {
    const auto row = sampleRow(start, random);
    std::array<uint8_t, 256> fast{}, plain{};
    mapper.map(row.data(), fast.data());
    viewer::RowMapper::mapByLookup(row.data(), table, plain.data());
    ASSERT_EQ(fast, plain) << what << ", samples from " << start;
  }
}

TEST(RowMapper, MapsEveryWindowAsOneLookupASample) {
  for (const Window& w : kWindows) {
    const auto table = plainTable(w.level, w.width, w.colours);
    const std::string what = "window (" + std::to_string(w.level) + ", " + std::to_string(w.width) + ")";
    expectMapsLikeLookups(table, what);
#if defined(__x86_64__) || defined(__i386__)
    // Every window's table is few enough steps for the step form, where there is AVX2.
    EXPECT_EQ(viewer::RowMapper(table).stepped(), __builtin_cpu_supports("avx2") != 0) << what;
#endif
  }
}

TEST(RowMapper, TablesOfManyOrWideStepsAsOneLookupASample) {
  std::array<int16_t, viewer::kLutEntries> table{};
  // Rising and falling through the colours, entries beyond a byte (their low byte counts), and
  // more steps in 256 samples than are counted.
  for (std::size_t v = 0; v < table.size(); ++v) table[v] = static_cast<int16_t>(v < 2000 ? v / 200 : 20 - v / 300);
  expectMapsLikeLookups(table, "up and down");
  for (std::size_t v = 0; v < table.size(); ++v) table[v] = static_cast<int16_t>(v < 2048 ? 0x1FF : -3);
  expectMapsLikeLookups(table, "beyond a byte");
  for (std::size_t v = 0; v < table.size(); ++v) table[v] = static_cast<int16_t>(v < 1000 ? 0 : 20);
  expectMapsLikeLookups(table, "twenty at once");
  for (std::size_t v = 0; v < table.size(); ++v) table[v] = static_cast<int16_t>(v % 16);
  expectMapsLikeLookups(table, "a step every entry");
  EXPECT_FALSE(viewer::RowMapper(table).stepped());
}

// Fills both halves: picture row r, column c holds sample(r, c).
template <typename Sample>
void fillPicture(Rig& rig, Sample sample) {
  for (int r = 0; r < 254; ++r) {
    const viewer::ImageHalf half = r < 127 ? rig.viewer().firstHalf() : rig.viewer().secondHalf();
    const int row = r < 127 ? r : r - 127;
    if (row > 126) continue;
    for (int c = 0; c < 256; ++c) {
      const auto v = static_cast<uint16_t>(sample(r, c));
      half[static_cast<std::size_t>(row * 512 + 2 * c)] = static_cast<uint8_t>(v);
      half[static_cast<std::size_t>(row * 512 + 2 * c + 1)] = static_cast<uint8_t>(v >> 8);
    }
  }
}

void draw(Rig& rig) {
  viewer::Viewer& v = rig.viewer();
  v.DRAW_IMAGE(v.firstHalf(), v.secondHalf(), v.colorLut(), 141, 396, 71, 326);
}

TEST(DrawImage, RowsLandTopDownAndTheAreaBelowIsLeftAlone) {
  Rig rig;
  rig.initialise();
  viewer::Viewer& v = rig.viewer();
  viewer::Viewer::BUILD_COLOR_LUT(1500, 2000, 16, v.colorLut());
  // Row r is in step r mod 16, its last column in the step counted from the top.
  const auto stepSample = [](int k) { return k == 0 ? 0 : 625 + 125 * (k - 1); };
  fillPicture(rig, [&](int r, int c) { return stepSample(c == 255 ? 15 - r % 16 : r % 16); });
  // Interface rows 71–74 hold colour 9 before the picture, row 75 takes the erased marker.
  rig.program->graphics.GR_VIEW(0, 639, 0, 399);
  rig.program->graphics.GR_COLOR(9);
  rig.program->graphics.GR_BOX_FILL(141, 396, 71, 75);
  draw(rig);
  for (int r = 0; r < 251; ++r) {
    ASSERT_EQ(rig.pixel(141, 326 - r), r % 16) << "picture row " << r;
    ASSERT_EQ(rig.pixel(395, 326 - r), r % 16) << "picture row " << r;
    ASSERT_EQ(rig.pixel(396, 326 - r), 15 - r % 16) << "picture row " << r;
  }
  for (int x = 141; x <= 396; ++x) {
    ASSERT_EQ(rig.pixel(x, 75), 0) << "the last marker is erased, x " << x;
    for (int y = 71; y <= 74; ++y) ASSERT_EQ(rig.pixel(x, y), 9) << "x " << x << ", y " << y;
  }
  EXPECT_EQ(rig.litPixels(140, 140, 71, 327) + rig.litPixels(397, 397, 71, 327), 0)
      << "nothing beside the area";
}

TEST(DrawImage, AnAllZeroPictureIsAllColourZeroWithNoMarkerLeft) {
  Rig rig;
  rig.initialise();
  viewer::Viewer& v = rig.viewer();
  viewer::Viewer::BUILD_COLOR_LUT(1500, 2000, 16, v.colorLut());
  draw(rig);
  EXPECT_EQ(rig.litPixels(141, 396, 71, 326), 0);
}

TEST(DrawImage, SamplesOutsideTheTableTakeTheColourOfItsNearerEnd) {
  Rig rig;
  rig.initialise();
  viewer::Viewer& v = rig.viewer();
  viewer::Viewer::BUILD_COLOR_LUT(2048, 4096, 16, v.colorLut());  // 0 → 0 … 4095 → 15
  // -28768 would pick entry 4000 by its low 15 bits alone.
  const std::array<int, 8> samples{-1, -32768, -28768, 4096, 32767, 8191, 4095, 0};
  fillPicture(rig, [&](int, int c) { return samples[static_cast<std::size_t>(c % 8)]; });
  draw(rig);
  const std::array<int, 8> expected{0, 0, 0, 15, 15, 15, 15, 0};
  for (int r : {0, 126, 127, 250})
    for (int c = 0; c < 8; ++c)
      EXPECT_EQ(rig.pixel(141 + c, 326 - r), expected[static_cast<std::size_t>(c)]) << r << ", " << c;
}

TEST(DrawImage, EveryWindowDrawsThePixelsOfThePlainLookup) {
  Rig rig;
  rig.initialise();
  viewer::Viewer& v = rig.viewer();
  std::mt19937 random(11);
  fillPicture(rig, [&](int r, int c) { return r % 3 == 0 ? static_cast<int>(random() % 5000) - 400 : (r * 256 + c) % 4096; });
  for (const Window& w : kWindows) {
    const auto table = plainTable(w.level, w.width, w.colours);
    viewer::Viewer::BUILD_COLOR_LUT(w.level, w.width, w.colours, v.colorLut());
    draw(rig);
    for (int r = 0; r < 251; ++r) {
      const viewer::ImageHalf half = r < 127 ? v.firstHalf() : v.secondHalf();
      const int row = r < 127 ? r : r - 127;
      for (int c = 0; c < 256; ++c) {
        const std::size_t at = static_cast<std::size_t>(row * 512 + 2 * c);
        const auto sample = static_cast<int16_t>(half[at] | half[at + 1] << 8);
        const int expected = table[static_cast<std::size_t>(std::clamp<int16_t>(sample, 0, 4095))] & 15;
        ASSERT_EQ(rig.pixel(141 + c, 326 - r), expected) << "window (" << w.level << ", " << w.width << ") row " << r << " column " << c;
      }
    }
    for (int x = 141; x <= 396; ++x) ASSERT_EQ(rig.pixel(x, 75), 0) << "x " << x;
  }
}

}  // namespace
