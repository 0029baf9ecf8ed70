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

}  // namespace importer::testing
