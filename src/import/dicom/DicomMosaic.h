#pragma once
// Siemens mosaics (fMRI, diffusion): the slices of a volume laid out as tiles of one image, their
// count in the CSA image header (read through GDCM). Each tile becomes a frame of its own at its
// slice's position, the geometry as dcm2niix and nibabel derive it.

#include "import/dicom/DicomFile.h"

class DcmDataset;

namespace importer {

// Turns info (described as one image) into the mosaic's tiles when ImageType holds MOSAIC and the
// CSA header gives the number of images; otherwise leaves it as it is.
void unpackMosaic(DcmDataset& data, DicomFileInfo& info);

}  // namespace importer
