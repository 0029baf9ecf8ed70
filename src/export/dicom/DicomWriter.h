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

// Writes over `file` (a fresh temporary one); throws PairError.
void writeDicom(const std::filesystem::path& file, const pairs::Picture& picture,
                const DicomDetails& details);

}  // namespace exporter
