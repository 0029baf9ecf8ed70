// The GDCM module (see Jpeg2000.h): a whole file's frames decoded at once.
#include <gdcmImageReader.h>
#include <gdcmTrace.h>

#include "import/dicom/Jpeg2000.h"
#include "volume/Volume.h"

namespace importer {
namespace {

PixelLayout decodeJpeg2000File(const std::string& path, char* out, std::size_t bytes) {
  // GDCM reports to standard error unless told not to; its failures come back as false here.
  gdcm::Trace::WarningOff();
  gdcm::Trace::ErrorOff();
  gdcm::Trace::DebugOff();
  gdcm::ImageReader reader;
  reader.SetFileName(path.c_str());
  if (!reader.Read()) throw ImportError("JPEG 2000 pixel data cannot be read");
  const gdcm::Image& image = reader.GetImage();
  if (image.GetBufferLength() != bytes || !image.GetBuffer(out))
    throw ImportError("JPEG 2000 pixel data cannot be decoded");
  // The codestream's own layout, which may differ from the header's.
  const gdcm::PixelFormat& format = image.GetPixelFormat();
  return {format.GetBitsAllocated(), format.GetBitsStored(), format.GetHighBit(),
          format.GetPixelRepresentation() == 1};
}

}  // namespace
}  // namespace importer

extern "C" __attribute__((visibility("default"))) importer::Jpeg2000FileDecoder mriviewJpeg2000FileDecoder() {
  return importer::decodeJpeg2000File;
}
