// The TIFF reader of a build without libtiff (MRIVIEW_LIBTIFF off, as in the web page).
#include "import/tiff/TiffReader.h"

namespace importer {

Volume readTiff(const std::string&) {
  throw ImportError("TIFF files need libtiff, which this build does not have");
}

}  // namespace importer
