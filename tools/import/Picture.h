#pragma once
// The picture the viewer draws, filled with samples 0-4095.

#include <vector>

#include "Slice.h"
#include "pairs/Picture.h"

namespace importer {

using pairs::Picture;
using pairs::pictureColumns;
using pairs::pictureRows;
constexpr int maxCount = 4095;

// Input values that become 0 and 4095.
struct IntensityRange {
  double low = 0;
  double high = 0;
};

// From the given quantiles of the finite values (0.5th and 99.5th percentile by default).
IntensityRange percentileRange(const std::vector<float>& values, double lowQuantile = 0.005,
                               double highQuantile = 0.995);

int toCount(double value, IntensityRange range);

// Where a slice lands in the picture once fitted with its aspect kept and centred.
struct Placement {
  int column = 0;
  int row = 0;
  int width = 0;
  int height = 0;
};
Placement placeSlice(const Slice& slice);

// The slice fitted into the picture (resampled, padded with 0) and mapped to counts.
Picture makePicture(const Slice& slice, IntensityRange range, bool inverted);

// The slice's own samples, centred pixel for pixel and padded with 0; refuses a slice larger than
// the picture and any value that is not a whole number a sample can hold.
Picture storedPicture(const Slice& slice);

}  // namespace importer
