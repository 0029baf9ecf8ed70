// The whole-file JPEG 2000 decoder of a build without GDCM (the web page's importer): a file
// whose frames cannot be told apart is refused with the reason; every other one decodes frame by
// frame through OpenJPEG.
#include "import/dicom/Jpeg2000.h"
#include "volume/Volume.h"

namespace importer {

PixelLayout decodeJpeg2000(const std::string&, char*, std::size_t) {
  throw ImportError("JPEG 2000 frames that cannot be told apart need GDCM, which the web page does not have; "
                    "use mriview-import");
}

}  // namespace importer
