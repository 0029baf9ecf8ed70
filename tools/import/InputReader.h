#pragma once

#include <string>

#include "Volume.h"

namespace importer {

// Reads a NIfTI, Analyze, DICOM, PGM or PNG file, told apart by their contents, not their names.
Volume readInput(const std::string& path, int volumeIndex);

}  // namespace importer
