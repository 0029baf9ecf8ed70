#pragma once
// The voxels of a stacked series, decoded frame by frame into their place in the volume, in the
// type the files store them when every image shares one layout and one rescale; otherwise in the
// narrowest type that holds every rescaled value exactly (float when some are fractional).

#include <array>
#include <vector>

#include "import/dicom/DicomStack.h"

namespace importer {

// picked: the images in the volume's order; dims: columns, rows, slices; slots: the slice each
// picked image fills (empty: one after the other). Slices no image fills stay 0.
Voxels readDicomVoxels(const std::vector<DicomFileInfo>& files, const std::vector<SeriesImage>& picked,
                       const std::array<int, 3>& dims, const std::vector<int>& slots = {});

}  // namespace importer
