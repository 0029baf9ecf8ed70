// The GDCM module (see Gdcm.h).
#include <gdcmCSAElement.h>
#include <gdcmCSAHeader.h>
#include <gdcmDataElement.h>
#include <gdcmElement.h>
#include <gdcmImageReader.h>
#include <gdcmTrace.h>

#include <cmath>

#include "import/dicom/Gdcm.h"
#include "volume/Volume.h"

namespace importer {
namespace {

// The whole file is decoded by one GDCM call, so out must hold all of its frames at once.
PixelLayout decodeJpeg2000File(const std::string& path, char* out, std::size_t bytes) {
  // GDCM reports to standard error unless told not to; its failures come back as false here.
  gdcm::Trace::WarningOff();
  gdcm::Trace::ErrorOff();
  gdcm::Trace::DebugOff();
  gdcm::ImageReader reader;
  reader.SetFileName(path.c_str());
  if (!reader.Read()) throw ImportError("JPEG 2000 pixel data cannot be read");
  // The buffer length is compared with bytes before GetBuffer writes, so a file that decodes to
  // another size is refused instead of overrunning out.
  const gdcm::Image& image = reader.GetImage();
  if (image.GetBufferLength() != bytes || !image.GetBuffer(out))
    throw ImportError("JPEG 2000 pixel data cannot be decoded");
  // The codestream's own layout, which may differ from the header's.
  const gdcm::PixelFormat& format = image.GetPixelFormat();
  return {format.GetBitsAllocated(), format.GetBitsStored(), format.GetHighBit(),
          format.GetPixelRepresentation() == 1};
}

// Three outcomes stay distinct: readable is false when the bytes do not load as a CSA header, an
// optional is empty when its element is absent or has no value, and otherwise it holds the value.
MosaicHeader mosaicHeader(const unsigned char* bytes, std::size_t length) {
  MosaicHeader out;
  // GDCM loads a CSA header from a data element, so the bare bytes are wrapped in one first;
  // length has to fit in 32 bits.
  gdcm::DataElement de(gdcm::Tag(0x0029, 0x1010));
  de.SetByteValue(reinterpret_cast<const char*>(bytes), static_cast<uint32_t>(length));
  gdcm::CSAHeader csa;
  if (!csa.LoadFromDataElement(de)) return out;
  out.readable = true;
  if (csa.FindCSAElementByName("NumberOfImagesInMosaic")) {
    const gdcm::CSAElement& e = csa.GetCSAElementByName("NumberOfImagesInMosaic");
    if (!e.IsEmpty()) {
      gdcm::Element<gdcm::VR::IS, gdcm::VM::VM1> value;
      value.Set(e.GetValue());
      out.images = value.GetValue();
    }
  }
  if (csa.FindCSAElementByName("SliceNormalVector")) {
    const gdcm::CSAElement& e = csa.GetCSAElementByName("SliceNormalVector");
    if (!e.IsEmpty()) {
      // FD with multiplicity 3 is three binary doubles, unlike the count above, whose IS is a
      // number written as text.
      gdcm::Element<gdcm::VR::FD, gdcm::VM::VM3> value;
      value.Set(e.GetValue());
      out.normal = std::array<double, 3>{value[0], value[1], value[2]};
    }
  }
  return out;
}

constexpr GdcmFunctions kFunctions{decodeJpeg2000File, mosaicHeader};

}  // namespace
}  // namespace importer

// C linkage keeps the name unmangled and default visibility exports it, so that the loader can
// find it by the string it passes to moduleEntry. The table is static, so the pointer holds as
// long as the module stays loaded.
extern "C" __attribute__((visibility("default"))) const importer::GdcmFunctions* mriviewGdcmFunctions() {
  return &importer::kFunctions;
}
