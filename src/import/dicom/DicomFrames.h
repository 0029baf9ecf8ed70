#pragma once
// Where each frame of a DICOM image lies and how its values scale: an enhanced image's functional
// groups (the frame's own, else the shared ones), else the classic attributes of the dataset.

#include <vector>

#include "import/dicom/DicomFile.h"

class DcmDataset;

namespace importer {

std::vector<FrameGeometry> describeFrames(DcmDataset& data, int frames);

}  // namespace importer
