#pragma once
// NIfTI-1 single files (.nii, or .nii.gz through gzip) of viewer pictures: 256 x 251 int16 samples
// per slice, one slice per picture.

#include <vector>

#include "pairs/Picture.h"

namespace exporter {

struct Spacing {
  double pixelMm = 1;
  double sliceMm = 1;
};

// The orientation read back by mriview-import gives each picture again as an axial slice: columns
// toward the patient's left, rows toward the back, slices upward, the picture's centre at x = y = 0.
std::vector<unsigned char> niftiFile(const std::vector<pairs::Picture>& slices, Spacing spacing,
                                     const std::string& description);

std::vector<unsigned char> gzipped(const std::vector<unsigned char>& bytes);

}  // namespace exporter
