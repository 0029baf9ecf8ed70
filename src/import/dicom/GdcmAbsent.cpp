// GDCM's functions in a build without GDCM (the web page's importer module), in place of their
// loader: the files that need GDCM are refused with the reason.
#include "import/dicom/Gdcm.h"
#include "volume/Volume.h"

namespace importer {
namespace {

[[noreturn]] void absent(const char* what) {
  throw ImportError(std::string(what) + " needs GDCM, which the web page does not have; use mriview-import");
}

PixelLayout decodeJpeg2000File(const std::string&, char*, std::size_t) {
  absent("JPEG 2000 whose frames cannot be told apart");
}

MosaicHeader mosaicHeader(const unsigned char*, std::size_t) {
  absent("a Siemens mosaic's CSA header");
}

constexpr GdcmFunctions kFunctions{decodeJpeg2000File, mosaicHeader};

}  // namespace

const GdcmFunctions& gdcm() {
  return kFunctions;
}

}  // namespace importer
