// The importer's phantom read back by the viewer's own loader: its known samples land in the rows
// and columns the importer meant, in the buffer and on the screen.
#include "viewer/ViewerRig.h"

namespace {

using namespace viewertest;

// The phantom's picture row r, column c as its README states them, for the parts the test knows.
int phantomRamp(int r, int c) {
  return r < 16 ? c * 4095 / 255 : 16 * r;
}

TEST(Phantom, KnownSamplesLandInTheirRowsAndOnTheScreen) {
  Rig rig({{'B', MRIVIEW_SOURCE_DIR}});
  rig.initialise();
  viewer::Viewer& v = rig.viewer();
  int32_t maxCount = 0, status = -1;
  viewer::LoadOutcome outcome{};
  v.LOAD_IMAGE(shared::textOf("B:\\MRIDATA\\PHANTOM.IM2"), v.firstHalf(), v.secondHalf(), maxCount, status,
               outcome);
  ASSERT_EQ(status, 0);
  EXPECT_EQ(maxCount, 4095);

  const auto sampleAt = [&](int r, int c) {
    return r < 127 ? rig.sample(v.firstHalf(), 256 * r + c) : rig.sample(v.secondHalf(), 256 * (r - 127) + c);
  };
  for (int r = 0; r < 16; ++r)
    for (int c : {0, 1, 128, 254, 255}) ASSERT_EQ(sampleAt(r, c), phantomRamp(r, c)) << r << ", " << c;
  for (int r = 16; r < 251; ++r)
    for (int c : {0, 7}) ASSERT_EQ(sampleAt(r, c), phantomRamp(r, c)) << r << ", " << c;
  EXPECT_EQ(sampleAt(133, 132), 4095) << "the centre of the rings";

  viewer::Viewer::BUILD_COLOR_LUT(2048, 4096, 16, v.colorLut());
  v.DRAW_IMAGE(v.firstHalf(), v.secondHalf(), v.colorLut(), 141, 396, 71, 326);
  const auto colourOf = [&](int sample) { return v.colorLut()[static_cast<std::size_t>(sample)]; };
  for (int r : {0, 15, 16, 126, 127, 200, 250}) {
    EXPECT_EQ(rig.pixel(141, 326 - r), colourOf(phantomRamp(r, 0))) << "picture row " << r;
    if (r < 16) {
      EXPECT_EQ(rig.pixel(141 + 255, 326 - r), 15) << "picture row " << r;
    }
  }
  EXPECT_EQ(rig.pixel(141 + 132, 326 - 133), 15);
}

}  // namespace
