#pragma once
// DICOM inputs written through DCMTK, as small as a test needs.

#include <functional>
#include <string>
#include <vector>

namespace importer::testing {

struct DicomFields {
  int columns = 256, rows = 251;
  int bitsAllocated = 16, bitsStored = 12;
  int highBit = -1;  // bitsStored - 1 when -1
  bool isSigned = false;
  const char* photometric = "MONOCHROME2";
  const char* pixelSpacing = nullptr;
  const char* rescaleSlope = nullptr;
  const char* rescaleIntercept = nullptr;
  int samplesPerPixel = 1;
  // Where the image lies and which series it belongs to; left out when empty or 0.
  std::string orientation{};  // ImageOrientationPatient, "1\\0\\0\\0\\1\\0"
  std::string position{};
  std::string seriesUid{};
  int seriesNumber = 0;
  std::string description{};
  int instance = 0;
  // An enhanced image's display window (its shared VOI macro), "CENTRE\\WIDTH"; left out when empty.
  std::string sharedWindow{};
};

// pixel(row, column) is the stored value; a colour image repeats it in every sample.
void writeDicom(const std::string& path, const DicomFields& fields,
                const std::function<int(int, int)>& pixel);

// An enhanced MR image: its spacing and orientation in the shared functional groups, each
// frame's position and rescale in its own; pixel(frame, row, column) is the stored value.
struct EnhancedFrame {
  std::string position;
  std::string slope, intercept;
};
void writeEnhancedDicom(const std::string& path, const DicomFields& fields,
                        const std::vector<EnhancedFrame>& frames,
                        const std::function<int(int, int, int)>& pixel);

enum class Compression { JpegLossless, JpegLs, Rle, Jpeg2000Lossless, Jpeg2000Lossy };

// Rewrites the file at path with its pixel data compressed (DCMTK's encoders, GDCM's for JPEG 2000).
void compress(const std::string& path, Compression compression);

}  // namespace importer::testing
