#pragma once
// A DICOM Secondary Capture image of one picture: 16-bit signed samples exactly as stored.

#include <filesystem>
#include <optional>
#include <string>

#include "pairs/Picture.h"

namespace exporter {

// The pairs of one folder go out as one study and one series.
struct DicomSeriesIds {
  std::string study, series;
  std::string date, time;  // of the export: the study's date and time
};
DicomSeriesIds newDicomSeries();

struct DicomDetails {
  std::string description;        // the series description
  std::optional<double> pixelMm;  // written as the pixel spacing when known
  DicomSeriesIds ids;
  int instance = 1;  // from 1, in the folder's name order
  // The slice's place in a volume of slices this far apart (axial, as the NIfTI export lies),
  // when the pairs are known to come from one.
  std::optional<double> sliceMm;
};

// Writes over `file` (a fresh temporary one); throws PairError.
void writeDicom(const std::filesystem::path& file, const pairs::Picture& picture,
                const DicomDetails& details);

}  // namespace exporter
