#pragma once
// The size a DICOM image claims, checked against what its file holds and what memory allows.

#include <dcmtk/config/osconfig.h>
#include <dcmtk/dcmdata/dcdatset.h>

namespace importer {

// Refuses an image whose Rows, Columns and frames claim more than its pixel data holds, or more
// memory than is there to decode it, before the decoder allocates anything.
void checkDicomPixelSize(DcmDataset& data);

}  // namespace importer
