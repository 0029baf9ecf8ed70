// The mosaic reader of a build without GDCM (the web page's importer), whose CSA header parser
// gives a mosaic's tile count: a Siemens mosaic is refused with the reason, every other image is
// left as it is.
#include <dcmtk/config/osconfig.h>
#include <dcmtk/dcmdata/dcdatset.h>
#include <dcmtk/dcmdata/dcdeftag.h>

#include "import/dicom/DicomMosaic.h"
#include "volume/Volume.h"

namespace importer {

void unpackMosaic(DcmDataset& data, DicomFileInfo& info) {
  if (info.frames.size() != 1) return;
  OFString type;
  for (unsigned long k = 0; data.findAndGetOFString(DCM_ImageType, type, k).good(); ++k) {
    if (type == "MOSAIC")
      throw ImportError("a Siemens mosaic, whose tiles need GDCM, which the web page does not have; "
                        "use mriview-import");
  }
}

}  // namespace importer
