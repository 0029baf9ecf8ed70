#pragma once

#include <string>

#include "Volume.h"

namespace importer {

// Reads a monochrome DICOM image through DCMTK: the modality values (rescale applied) of every
// frame, as a planar stack with the pixel spacing of the file.
Volume readDicom(const std::string& path);

}  // namespace importer
