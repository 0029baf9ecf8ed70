// The NRRD reader of a build without Teem (MRIVIEW_TEEM off, as in the web page).
#include "import/nrrd/NrrdReader.h"

namespace importer {

Volume readNrrd(const std::string&, int) {
  throw ImportError("NRRD files need Teem, which this build does not have");
}

}  // namespace importer
