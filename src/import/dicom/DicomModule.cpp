// The DICOM module's one entry (see DicomSeries.h).
#include "import/dicom/DicomSeries.h"

extern "C" __attribute__((visibility("default"))) importer::DicomSeriesReader mriviewDicomSeriesReader() {
  return importer::readDicomSeries;
}
