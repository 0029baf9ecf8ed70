#pragma once
// A DICOM Secondary Capture image of one picture: 16-bit signed samples exactly as stored.

#include <filesystem>
#include <optional>
#include <string>

#include "pairs/Picture.h"

namespace exporter {

struct DicomDetails {
  std::string description;        // the series description
  std::optional<double> pixelMm;  // written as the pixel spacing when known
};

// Writes the file through fd (a fresh temporary one); throws PairError with the reason alone.
void writeDicom(int fd, const pairs::Picture& picture, const DicomDetails& details);

}  // namespace exporter
