// The JPEG reader of a build without libjpeg (MRIVIEW_LIBJPEG off, as in the web page).
#include "import/jpeg/JpegReader.h"

namespace importer {

Volume readJpeg(const std::string&) {
  throw ImportError("JPEG files need libjpeg, which this build does not have");
}

}  // namespace importer
