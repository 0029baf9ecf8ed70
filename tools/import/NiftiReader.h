#pragma once

#include <string>

#include "Volume.h"

namespace importer {

// Reads one 3-D volume of a single-file NIfTI-1 image (.nii, or .nii.gz through zlib).
// volumeIndex picks the volume of a 4-D series.
Volume readNifti(const std::string& path, int volumeIndex);

}  // namespace importer
