// The JPEG reader from its module, loaded at the first JPEG input (import/Module.h).
#include "import/Module.h"
#include "import/jpeg/JpegReader.h"

extern "C" __attribute__((weak)) importer::JpegFileReader mriviewJpegReader();

namespace importer {

Volume readJpeg(const std::string& path) {
  static const JpegFileReader kReader =
      moduleEntry("jpeg", "the JPEG reader", "mriviewJpegReader", &mriviewJpegReader);
  return kReader(path);
}

}  // namespace importer
