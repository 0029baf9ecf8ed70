// The DICOM reader of a build without DCMTK (MRIVIEW_DICOM off, as in the web page): such a file
// is refused with the reason.
#include "import/dicom/DicomSeries.h"

namespace importer {

Volume readDicom(const std::vector<std::string>&, const SeriesChoice&) {
  throw ImportError("DICOM files need DCMTK, which the web page does not have; use mriview-import");
}

}  // namespace importer
