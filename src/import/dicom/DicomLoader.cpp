// The DICOM reader from its module, loaded at the first DICOM input (import/Module.h).
#include "import/Module.h"
#include "import/dicom/DicomSeries.h"

extern "C" __attribute__((weak)) importer::DicomSeriesReader mriviewDicomSeriesReader();

namespace importer {

Volume readDicom(const std::vector<std::string>& inputs, const SeriesChoice& choice) {
  static const DicomSeriesReader kReader =
      moduleEntry("dicom", "the DICOM reader", "mriviewDicomSeriesReader", &mriviewDicomSeriesReader);
  return kReader(inputs, choice);
}

}  // namespace importer
