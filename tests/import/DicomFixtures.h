#pragma once
// DICOM inputs written through DCMTK, as small as a test needs.

#include <functional>
#include <string>

namespace importer::testing {

struct DicomSpec {
  int columns = 256, rows = 251;
  int bitsAllocated = 16, bitsStored = 12;
  const char* photometric = "MONOCHROME2";
  const char* pixelSpacing = nullptr;
  const char* rescaleSlope = nullptr;
  const char* rescaleIntercept = nullptr;
  int samplesPerPixel = 1;
};

// pixel(row, column) is the stored value; a colour image repeats it in every sample.
void writeDicom(const std::string& path, const DicomSpec& spec, const std::function<int(int, int)>& pixel);

enum class Compression { jpegLossless, jpegLs, rle, jpeg2000Lossless, jpeg2000Lossy };

// Rewrites the file at path with its pixel data compressed (DCMTK's encoders, GDCM's for JPEG 2000).
void compress(const std::string& path, Compression compression);

}  // namespace importer::testing
