// The importer module links the DICOM reader in: what the program loads as a module is called
// straight here.
#include "import/dicom/DicomSeries.h"

namespace importer {

Volume readDicom(const std::vector<std::string>& inputs, const SeriesChoice& choice) {
  return readDicomSeries(inputs, choice);
}

}  // namespace importer
