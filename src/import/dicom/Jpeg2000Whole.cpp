// A file's JPEG 2000 frames decoded whole, through GDCM: for frames whose fragments cannot be told
// apart.
#include <gdcmImageReader.h>
#include <gdcmTrace.h>

#include "import/dicom/Jpeg2000.h"
#include "volume/Volume.h"

namespace importer {

PixelLayout decodeJpeg2000(const std::string& path, char* out, std::size_t bytes) {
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

}  // namespace importer
