#pragma once

#include <string>

#include "Volume.h"

namespace importer {

// What a file that no reader takes is told.
extern const char* const unrecognised;

// Reads a monochrome DICOM image through DCMTK: the modality values (rescale applied) of every
// frame, as a planar stack with the pixel spacing of the file. marked: the file has DICOM's
// "DICM" marker, so a failure to parse it means damage, not another format.
Volume readDicom(const std::string& path, bool marked);

}  // namespace importer
