#pragma once
// The images of one series in one volume: located images sorted along their slice normal and
// oriented; images without a position stacked in instance order and shown as stored.

#include <string>
#include <vector>

#include "import/dicom/DicomFile.h"

namespace importer {

struct SeriesImage {
  int file;  // index into the series' files
  int frame;
};

// name is how messages call the series ("series 4").
Volume stackSeries(const std::vector<DicomFileInfo>& files, const std::vector<SeriesImage>& images,
                   int volumeIndex, const std::string& name);

}  // namespace importer
