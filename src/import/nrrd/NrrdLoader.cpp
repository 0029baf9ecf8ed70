// The NRRD reader from its module, loaded at the first NRRD input (import/Module.h).
#include "import/Module.h"
#include "import/nrrd/NrrdReader.h"

extern "C" __attribute__((weak)) importer::NrrdFileReader mriviewNrrdReader();

namespace importer {

Volume readNrrd(const std::string& path, int volumeIndex) {
  static const NrrdFileReader kReader =
      moduleEntry("nrrd", "the NRRD reader", "mriviewNrrdReader", &mriviewNrrdReader);
  return kReader(path, volumeIndex);
}

}  // namespace importer
