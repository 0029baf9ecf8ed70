#pragma once
// One DICOM file through DCMTK: loaded with plain-worded failures and described frame by frame.

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "volume/Volume.h"

class DcmFileFormat;

namespace importer {

// What a file that no reader takes is told.
extern const char* const kUnrecognised;

struct FrameGeometry {
  bool located = false;                 // orientation and position both known
  std::array<double, 6> orientation{};  // row, then column direction cosines (patient LPS)
  std::array<double, 3> position{};     // of the first pixel, mm
  double rowMm = 0, columnMm = 0;       // spacing of rows and of columns; 0 when not given
  double sliceMm = 0;                   // spacing between slices, else thickness; 0 when neither
  double slope = 1, intercept = 0;      // the frame's own rescale (functional groups)
};

// How a stored sample lies in its bits: highBit is the top one of bitsStored.
struct PixelLayout {
  int bitsAllocated = 16, bitsStored = 16, highBit = 15;
  bool isSigned = false;
  bool operator==(const PixelLayout&) const = default;
};

struct DicomFileInfo {
  std::string path;
  std::string seriesUid, description;
  std::optional<int> seriesNumber;
  int instance = 0;
  int rows = 0, columns = 0;
  PixelLayout layout;
  bool modalityLut = false;  // values through a lookup table, not a rescale
  bool inverted = false;     // MONOCHROME1
  std::vector<FrameGeometry> frames;
};

// marked: the file has DICOM's "DICM" marker, so a failure to parse it means damage, not another
// format.
void loadDicom(DcmFileFormat& file, const std::string& path, bool marked);

bool holdsMonochromeImage(DcmFileFormat& file);

// Refuses files without a monochrome image. Per-frame values come from the enhanced images'
// functional groups where they have them.
DicomFileInfo describeDicom(DcmFileFormat& file, const std::string& path);

}  // namespace importer
