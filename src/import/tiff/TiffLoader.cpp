// The TIFF reader from its module, loaded at the first TIFF input (import/Module.h).
#include "import/Module.h"
#include "import/tiff/TiffReader.h"

extern "C" __attribute__((weak)) importer::TiffFileReader mriviewTiffReader();

namespace importer {

Volume readTiff(const std::string& path) {
  static const TiffFileReader kReader =
      moduleEntry("tiff", "the TIFF reader", "mriviewTiffReader", &mriviewTiffReader);
  return kReader(path);
}

}  // namespace importer
