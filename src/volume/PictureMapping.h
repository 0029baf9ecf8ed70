#pragma once
// The picture the viewer draws, filled with samples 0-4095.

#include <vector>

#include "pairs/Picture.h"
#include "volume/Slice.h"

namespace importer {

using pairs::kPictureColumns;
using pairs::kPictureRows;
using pairs::Picture;
constexpr int kMaxCount = pairs::kLargestSample;

// Input values, in the file's units, that a mapping puts at the ends of its span.
struct IntensityRange {
  double low = 0;
  double high = 0;
};

// The samples an input range lands on. The viewer starts with level 1500 and width 2000, which
// spans the samples 500-2500: a picture mapped there looks right before any window is typed.
struct CountSpan {
  int low = 500;
  int high = 2500;
};
constexpr CountSpan kStartWindowSpan{500, 2500};
constexpr CountSpan kFullSpan{0, kMaxCount};

// range.low goes to span.low (span.high when inverted), linearly beyond, clamped to 0-4095.
struct Mapping {
  IntensityRange range;
  CountSpan span = kStartWindowSpan;
  bool inverted = false;  // low values bright (MONOCHROME1)
};

int toCount(double value, const Mapping& mapping);

// Where a slice lands in the picture once fitted with its aspect kept and centred.
struct Placement {
  int column = 0;
  int row = 0;
  int width = 0;
  int height = 0;
};
Placement placeSlice(const Slice& slice);

// The slice fitted into the picture (resampled, padded with 0) and mapped to counts.
Picture makePicture(const Slice& slice, const Mapping& mapping);

// The slice's own samples, centred pixel for pixel and padded with 0; refuses a slice larger than
// the picture and any value that is not a whole number a sample can hold.
Picture storedPicture(const Slice& slice);

}  // namespace importer
