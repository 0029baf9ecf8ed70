#include "Jpeg2000.h"

#include <dcmtk/config/osconfig.h>
#include <dcmtk/dcmdata/dcdatset.h>
#include <dcmtk/dcmdata/dcdeftag.h>
#include <gdcmImageReader.h>
#include <gdcmTrace.h>

#include <vector>

#include "Volume.h"

namespace importer {
namespace {

void putBits(DcmDataset& data, const gdcm::PixelFormat& format) {
  data.putAndInsertUint16(DCM_BitsAllocated, format.GetBitsAllocated());
  data.putAndInsertUint16(DCM_BitsStored, format.GetBitsStored());
  data.putAndInsertUint16(DCM_HighBit, format.GetHighBit());
  data.putAndInsertUint16(DCM_PixelRepresentation, format.GetPixelRepresentation());
}

}  // namespace

bool isJpeg2000(const DcmDataset& data) {
  switch (data.getOriginalXfer()) {
    case EXS_JPEG2000LosslessOnly:
    case EXS_JPEG2000:
    case EXS_JPEG2000MulticomponentLosslessOnly:
    case EXS_JPEG2000Multicomponent:
      return true;
    default:
      return false;
  }
}

void decodeJpeg2000(const std::string& path, DcmDataset& data) {
  // GDCM reports to standard error unless told not to; its failures come back as false here.
  gdcm::Trace::WarningOff();
  gdcm::Trace::ErrorOff();
  gdcm::Trace::DebugOff();
  gdcm::ImageReader reader;
  reader.SetFileName(path.c_str());
  if (!reader.Read()) throw ImportError("JPEG 2000 pixel data cannot be read");
  const gdcm::Image& image = reader.GetImage();
  std::vector<char> frames(image.GetBufferLength());
  if (frames.empty() || !image.GetBuffer(frames.data()))
    throw ImportError("JPEG 2000 pixel data cannot be decoded");
  const gdcm::PixelFormat& format = image.GetPixelFormat();
  if (format.GetBitsAllocated() == 8) {
    data.putAndInsertUint8Array(DCM_PixelData, reinterpret_cast<const Uint8*>(frames.data()), frames.size());
  } else if (format.GetBitsAllocated() == 16) {
    std::vector<Uint16> words(frames.size() / 2);
    for (std::size_t n = 0; n < words.size(); ++n)
      words[n] = static_cast<Uint16>(static_cast<unsigned char>(frames[2 * n]) |
                                     static_cast<unsigned char>(frames[2 * n + 1]) << 8);
    data.putAndInsertUint16Array(DCM_PixelData, words.data(), words.size());
  } else {
    throw ImportError("JPEG 2000 pixel data of " + std::to_string(format.GetBitsAllocated()) +
                      " bits is not supported");
  }
  putBits(data, format);
}

}  // namespace importer
