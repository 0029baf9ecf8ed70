#pragma once
// DICOM images as they arrive from a scanner: files, folders of files, one or more series in
// them. Each series is stacked by position along its slice normal into an oriented volume.

#include <optional>
#include <string>
#include <vector>

#include "volume/Volume.h"

namespace importer {

struct SeriesChoice {
  int volume = 0;  // of the images at each position (echoes, time points), in instance order
  std::optional<int> series;
  std::optional<int> component;  // of a 5-D NIfTI image (vectors, tensors), from 0
};

// More than one series and none chosen: listing names them, one a line.
struct SeriesChoiceError : ImportError {
  SeriesChoiceError(const std::string& what, std::string list)
      : ImportError(what), listing(std::move(list)) {}
  std::string listing;
};

// inputs: DICOM files and folders (searched through, files without DICOM's marker skipped).
Volume readDicomSeries(const std::vector<std::string>& inputs, const SeriesChoice& choice);

// readDicomSeries wherever it lives: a module of its own (DicomLoader.cpp), loaded at the first
// DICOM input so that its libraries and their dictionaries cost the other formats nothing; or
// refused in a build without DCMTK (DicomAbsent.cpp).
Volume readDicom(const std::vector<std::string>& inputs, const SeriesChoice& choice);

// What the module's entry, mriviewDicomSeriesReader (C linkage, for dlsym), returns.
using DicomSeriesReader = Volume (*)(const std::vector<std::string>&, const SeriesChoice&);

}  // namespace importer
