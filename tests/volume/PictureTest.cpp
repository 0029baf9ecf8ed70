// Cutting, orienting, fitting and mapping a slice.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>

#include "volume/Percentile.h"
#include "volume/PictureMapping.h"
#include "volume/Slice.h"

namespace importer {
namespace {

// 2 x 3 x 4 voxels, value 100 k + 10 j + i.
Volume codedVolume(std::array<AxisDirection, 3> axes) {
  Volume v;
  v.dims = {2, 3, 4};
  v.voxelMm = {1, 2, 3};
  v.axes = axes;
  auto& stored = v.voxels.store<float>(0);
  for (int k = 0; k < 4; ++k)
    for (int j = 0; j < 3; ++j)
      for (int i = 0; i < 2; ++i) stored.push_back(static_cast<float>(100 * k + 10 * j + i));
  return v;
}

constexpr std::array<AxisDirection, 3> kRas{{{0, 1}, {1, 1}, {2, 1}}};
constexpr std::array<AxisDirection, 3> kLps{{{0, -1}, {1, -1}, {2, 1}}};
// Index axes stored as (superior, right, posterior).
constexpr std::array<AxisDirection, 3> kPermuted{{{2, 1}, {0, 1}, {1, -1}}};

struct OrientationCase {
  const char* name;
  std::array<AxisDirection, 3> axes;
  Plane plane;
  int slice;
  bool neurological;
  int width, height;
  std::vector<float> pixels;
  double columnMm, rowMm;
};

void PrintTo(const OrientationCase& c, std::ostream* os) {
  *os << c.name;
}

class Orientation : public ::testing::TestWithParam<OrientationCase> {};

TEST_P(Orientation, PictureAxesFollowThePatient) {
  const auto& c = GetParam();
  Volume v = codedVolume(c.axes);
  Slice s = extractSlice(v, c.plane, c.slice, c.neurological);
  EXPECT_EQ(s.width, c.width);
  EXPECT_EQ(s.height, c.height);
  std::vector<float> pixels;
  for (int r = 0; r < s.height; ++r)
    for (int col = 0; col < s.width; ++col) pixels.push_back(s.at(col, r));
  EXPECT_EQ(pixels, c.pixels);
  EXPECT_EQ(s.columnMm, c.columnMm);
  EXPECT_EQ(s.rowMm, c.rowMm);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Orientation,
    ::testing::Values(
        // Axial, radiological: right at the left edge, anterior at the top.
        OrientationCase{"axialRas", kRas, Plane::Axial, 1, false, 2, 3, {121, 120, 111, 110, 101, 100}, 1, 2},
        OrientationCase{
            "axialNeuro", kRas, Plane::Axial, 1, true, 2, 3, {120, 121, 110, 111, 100, 101}, 1, 2},
        OrientationCase{"axialLps", kLps, Plane::Axial, 2, false, 2, 3, {200, 201, 210, 211, 220, 221}, 1, 2},
        // Coronal: superior at the top.
        OrientationCase{
            "coronalRas", kRas, Plane::Coronal, 2, false, 2, 4, {321, 320, 221, 220, 121, 120, 21, 20}, 1, 3},
        // Sagittal: anterior at the left, superior at the top.
        OrientationCase{"sagittalRas",
                        kRas,
                        Plane::Sagittal,
                        1,
                        false,
                        3,
                        4,
                        {321, 311, 301, 221, 211, 201, 121, 111, 101, 21, 11, 1},
                        2,
                        3},
        // Superior along i, right along j, posterior along k: an axial cut is at fixed i.
        OrientationCase{"axialPermuted",
                        kPermuted,
                        Plane::Axial,
                        0,
                        false,
                        3,
                        4,
                        {20, 10, 0, 120, 110, 100, 220, 210, 200, 320, 310, 300},
                        2,
                        3}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Orientation, SliceCountsFollowTheNormal) {
  Volume v = codedVolume(kPermuted);
  EXPECT_EQ(sliceCount(v, Plane::Axial), 2);
  EXPECT_EQ(sliceCount(v, Plane::Sagittal), 3);
  EXPECT_EQ(sliceCount(v, Plane::Coronal), 4);
  v.planar = true;
  EXPECT_EQ(sliceCount(v, Plane::Axial), 4);
}

struct PlacementCase {
  int width, height;
  double columnMm, rowMm;
  Placement expected;
};

TEST(Placement, AspectKeptAndCentred) {
  for (const auto& c :
       {PlacementCase{256, 251, 1, 1, {0, 0, 256, 251}}, PlacementCase{128, 251, 2, 1, {0, 0, 256, 251}},
        PlacementCase{100, 100, 1, 1, {2, 0, 251, 251}}, PlacementCase{256, 128, 1, 1, {0, 61, 256, 128}},
        PlacementCase{512, 502, 1, 1, {0, 0, 256, 251}}, PlacementCase{181, 217, 1, 1, {23, 0, 209, 251}},
        PlacementCase{1, 1000, 1, 1, {127, 0, 1, 251}}}) {
    Slice s{c.width, c.height, c.columnMm, c.rowMm};
    Placement p = placeSlice(s);
    EXPECT_EQ(p.column, c.expected.column) << c.width << "x" << c.height;
    EXPECT_EQ(p.row, c.expected.row) << c.width << "x" << c.height;
    EXPECT_EQ(p.width, c.expected.width) << c.width << "x" << c.height;
    EXPECT_EQ(p.height, c.expected.height) << c.width << "x" << c.height;
  }
}

// A picture as stored, to be cut as its one slice.
Volume filled(int width, int height, float value) {
  Volume v;
  v.planar = true;
  v.dims = {width, height, 1};
  auto& samples = v.voxels.store<float>(static_cast<std::size_t>(width) * height);
  std::fill(samples.begin(), samples.end(), value);
  return v;
}

Slice whole(const Volume& v) {
  return extractSlice(v, Plane::Axial, 0, false);
}

TEST(MakePicture, PaddingIsZeroAndTheInsideKeepsItsValue) {
  Picture p = makePicture(whole(filled(100, 100, 2048)), {{0, 4095}, kFullSpan});
  for (int r = 0; r < kPictureRows; ++r)
    for (int c = 0; c < kPictureColumns; ++c)
      ASSERT_EQ(p.at(r, c), c >= 2 && c < 253 ? 2048 : 0) << r << "," << c;
}

TEST(MakePicture, InvertedFlipsOnlyTheImage) {
  Picture p = makePicture(whole(filled(100, 100, 1000)), {{0, 4095}, kFullSpan, true});
  EXPECT_EQ(p.at(125, 0), 0);
  EXPECT_EQ(p.at(125, 128), 3095);
}

TEST(MakePicture, ShrinkingAveragesInsteadOfAliasing) {
  // Three to one: a single bilinear point per pixel would land on one checker and give 0 or 4095.
  Volume v = filled(768, 753, 0);
  auto& pixels = std::get<importer::Samples<float>>(v.voxels.stored);
  for (int r = 0; r < 753; ++r)
    for (int c = 0; c < 768; ++c) pixels[r * 768 + c] = (r + c) % 2 ? 4095.0f : 0.0f;
  Picture p = makePicture(whole(v), {{0, 4095}, kFullSpan});
  for (int r = 0; r < kPictureRows; ++r)
    for (int c = 0; c < kPictureColumns; ++c) ASSERT_NEAR(p.at(r, c), 2048, 230) << r << "," << c;
}

TEST(MakePicture, NotANumberBecomesZero) {
  Picture p = makePicture(whole(filled(256, 251, std::numeric_limits<float>::quiet_NaN())), {{0, 1}});
  EXPECT_EQ(p.at(100, 100), 0);
}

TEST(Intensity, PercentilesIgnoreNonFiniteValues) {
  importer::Samples<float> values;
  for (int v = 0; v <= 1000; ++v) values.push_back(static_cast<float>(v));
  values.push_back(std::numeric_limits<float>::infinity());
  values.push_back(std::numeric_limits<float>::quiet_NaN());
  IntensityRange r = percentileRange(Voxels{values});
  EXPECT_DOUBLE_EQ(r.low, 5.0);
  EXPECT_DOUBLE_EQ(r.high, 995.0);
}

// The quantile of the finite values, the plain way: all of them as floats, sorted.
double referenceQuantile(const Voxels& voxels, double q) {
  std::vector<float> values;
  std::visit(
      [&](const auto& stored) {
        for (auto raw : stored)
          if (std::isfinite(voxels.value(raw))) values.push_back(voxels.value(raw));
      },
      voxels.stored);
  std::sort(values.begin(), values.end());
  double pos = q * static_cast<double>(values.size() - 1);
  auto at = static_cast<std::size_t>(std::floor(pos));
  if (at + 1 >= values.size()) return values[at];
  return values[at] + (static_cast<double>(values[at + 1]) - values[at]) * (pos - at);
}

template <typename T>
Voxels randomVoxels(double slope, double inter) {
  std::mt19937_64 random(sizeof(T) * 7 + std::is_signed_v<T>);
  Voxels voxels{importer::Samples<T>(997, T{}), slope, inter};
  for (T& v : std::get<importer::Samples<T>>(voxels.stored)) {
    std::uint64_t bits = random();
    std::memcpy(&v, &bits, sizeof v);
    if constexpr (std::is_floating_point_v<T>)
      if (!std::isfinite(v) || std::fabs(v) > 1e30)
        v = static_cast<T>(static_cast<double>(bits % 20001) - 10000);
  }
  if constexpr (std::is_floating_point_v<T>) {
    auto& stored = std::get<importer::Samples<T>>(voxels.stored);
    stored[3] = std::numeric_limits<T>::quiet_NaN();
    stored[5] = -std::numeric_limits<T>::infinity();
    stored[8] = T(-0.0);
  }
  return voxels;
}

TEST(Intensity, PercentilesOnEveryStoredTypeMatchASortedCopy) {
  std::vector<std::pair<const char*, Voxels>> cases{{"uint8", randomVoxels<std::uint8_t>(1, 0)},
                                                    {"int8", randomVoxels<std::int8_t>(2, 5)},
                                                    {"uint16", randomVoxels<std::uint16_t>(1, 0)},
                                                    {"int16", randomVoxels<std::int16_t>(-1, 0)},
                                                    {"uint32", randomVoxels<std::uint32_t>(1, 0)},
                                                    {"int32", randomVoxels<std::int32_t>(0.5, -3)},
                                                    {"float", randomVoxels<float>(1, 0)},
                                                    {"double", randomVoxels<double>(-0.25, 100)},
                                                    {"constant", Voxels{importer::Samples<std::int16_t>(50, 7)}}};
  for (const auto& [name, voxels] : cases)
    for (auto [low, high] : {std::pair{0.005, 0.995}, std::pair{0.0, 1.0}, std::pair{0.5, 0.75}}) {
      IntensityRange r = percentileRange(voxels, low, high);
      EXPECT_DOUBLE_EQ(r.low, referenceQuantile(voxels, low)) << name << " " << low;
      EXPECT_DOUBLE_EQ(r.high, referenceQuantile(voxels, high)) << name << " " << high;
    }
}

TEST(Intensity, LinearOntoTheSpanAndClamped) {
  struct Case {
    double value;
    int full, startWindow, inverted;  // onto 0-4095, onto 500-2500, and 500-2500 inverted
  };
  const IntensityRange r{100, 200};
  for (Case c :
       {Case{100, 0, 500, 2500}, Case{200, 4095, 2500, 500}, Case{150, 2048, 1500, 1500},
        Case{75, 0, 0, 3000}, Case{250, 4095, 3500, 0}, Case{50, 0, 0, 3500}, Case{300, 4095, 4095, 0},
        Case{1e30, 4095, 4095, 0}, Case{-1e30, 0, 0, 4095}, Case{std::nan(""), 0, 0, 0}}) {
    EXPECT_EQ(toCount(c.value, {r, kFullSpan}), c.full) << c.value;
    EXPECT_EQ(toCount(c.value, {r}), c.startWindow) << c.value;
    EXPECT_EQ(toCount(c.value, {r, kStartWindowSpan, true}), c.inverted) << c.value;
  }
  // A constant input: what is above the single value is bright, the rest at the span's low end.
  EXPECT_EQ(toCount(7, {{7, 7}, kFullSpan}), 0);
  EXPECT_EQ(toCount(8, {{7, 7}, kFullSpan}), 4095);
  EXPECT_EQ(toCount(7, {{7, 7}}), 500);
}

}  // namespace
}  // namespace importer
