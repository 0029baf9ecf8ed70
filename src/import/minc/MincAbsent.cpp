// The MINC reader of a build without libminc (MRIVIEW_LIBMINC off, as in the web page).
#include "import/minc/MincReader.h"

namespace importer {

Volume readMinc(const std::string&, int) {
  throw ImportError("MINC files need libminc, which this build does not have");
}

}  // namespace importer
