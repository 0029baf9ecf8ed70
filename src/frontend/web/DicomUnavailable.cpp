// The page has no DCMTK: a DICOM file is refused with the reason.
#include "DicomReader.h"

namespace importer {

Volume readDicom(const std::string&) {
  throw ImportError("DICOM files need DCMTK, which the web page does not have; use mriview-import");
}

}  // namespace importer
