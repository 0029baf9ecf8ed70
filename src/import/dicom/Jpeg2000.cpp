/*
 * Recognises JPEG 2000 by the transfer syntax the dataset was read in, and hands whole-file
 * decoding to the table from gdcm(), whose ImportError passes through to the caller.
 */
#include "import/dicom/Jpeg2000.h"

#include <dcmtk/config/osconfig.h>
#include <dcmtk/dcmdata/dcdatset.h>
#include <dcmtk/dcmdata/dcdeftag.h>

#include "import/dicom/Gdcm.h"
#include "volume/Volume.h"

namespace importer {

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

PixelLayout decodeJpeg2000(const std::string& path, char* out, std::size_t bytes) {
  return gdcm().decodeJpeg2000File(path, out, bytes);
}

}  // namespace importer
