// What the page's importer has no library for: DICOM needs DCMTK and PNG needs libpng, which the
// page does not have; such a file is refused with the reason.
#include "DicomSeries.h"
#include "PngReader.h"

namespace importer {

Volume readDicomSeries(const std::vector<std::string>&, const SeriesChoice&) {
  throw ImportError("DICOM files need DCMTK, which the web page does not have; use mriview-import");
}

Volume readPng(const std::string&) {
  throw ImportError("PNG pictures need libpng, which the web page does not have; use mriview-import");
}

}  // namespace importer
