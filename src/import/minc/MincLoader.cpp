// The MINC reader from its module, loaded at the first MINC input (import/Module.h).
#include "import/Module.h"
#include "import/minc/MincReader.h"

extern "C" __attribute__((weak)) importer::MincFileReader mriviewMincReader();

namespace importer {

Volume readMinc(const std::string& path, int volumeIndex) {
  static const MincFileReader kReader =
      moduleEntry("minc", "the MINC reader", "mriviewMincReader", &mriviewMincReader);
  return kReader(path, volumeIndex);
}

}  // namespace importer
