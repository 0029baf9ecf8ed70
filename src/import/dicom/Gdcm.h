#pragma once
// What the DICOM reader takes from GDCM, which sets up its whole dictionary as it loads: a module of
// its own (GdcmModule.cpp), loaded by gdcm() (GdcmLoader.cpp) the first time a file needs it,
// unless the program links it in (the fuzzer); absent in the web page (GdcmAbsent.cpp).
#include <array>
#include <cstddef>
#include <optional>
#include <string>

#include "import/dicom/DicomFile.h"

namespace importer {

// A Siemens CSA image header's values that a mosaic needs.
struct MosaicHeader {
  bool readable = false;
  std::optional<int> images;                   // NumberOfImagesInMosaic
  std::optional<std::array<double, 3>> normal;  // SliceNormalVector
};

struct GdcmFunctions {
  // Decodes every frame of the file at path into out (exactly bytes long); see decodeJpeg2000.
  PixelLayout (*decodeJpeg2000File)(const std::string& path, char* out, std::size_t bytes);
  // The CSA image header held in bytes (the value of its private element).
  MosaicHeader (*mosaicHeader)(const unsigned char* bytes, std::size_t length);
};

// Throws ImportError saying why when the module cannot be loaded.
const GdcmFunctions& gdcm();

}  // namespace importer
