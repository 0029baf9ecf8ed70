// The PNG reader of a build without libpng (MRIVIEW_LIBPNG off, as in the web page): such a file
// is refused with the reason.
#include "import/png/PngReader.h"

namespace importer {

Volume readPng(const std::string&) {
  throw ImportError("PNG pictures need libpng, which the web page does not have; use mriview-import");
}

}  // namespace importer
