// GDCM's functions from their module, loaded the first time a file needs them (import/Module.h).
#include "import/Module.h"
#include "import/dicom/Gdcm.h"

extern "C" __attribute__((weak)) const importer::GdcmFunctions* mriviewGdcmFunctions();

namespace importer {

const GdcmFunctions& gdcm() {
  static const GdcmFunctions* const kFunctions =
      moduleEntry("gdcm", "GDCM", "mriviewGdcmFunctions", &mriviewGdcmFunctions);
  return *kFunctions;
}

}  // namespace importer
