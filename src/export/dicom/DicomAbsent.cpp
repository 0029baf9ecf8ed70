// The DICOM writer of a build without DCMTK (MRIVIEW_DICOM off): the format is refused with the
// reason.
#include "export/dicom/DicomWriter.h"

namespace exporter {

void writeDicom(const std::filesystem::path&, const pairs::Picture&, const DicomDetails&) {
  throw pairs::PairError("DICOM files need DCMTK, which this build does not have (.nii or .png instead)");
}

}  // namespace exporter
