#pragma once
// Philips PAR/REC: a text header (.PAR) describing each image of the raw data (.REC, 8 or 16-bit
// unsigned samples, one image after the other). Our own reader, as no C++ library of the field
// reads it; the geometry as nibabel derives it (Philips' patient axes, the midslice angulation).

#include <optional>
#include <string>

#include "volume/Volume.h"

namespace importer {

// A .PAR (any letter case) that starts as Philips' research header does, or the .REC beside one:
// the .PAR's path.
std::optional<std::string> parHeaderOf(const std::string& path);

// volumeIndex picks the volume (dynamics, echoes, ...) among the images at each slice.
Volume readParRec(const std::string& parPath, int volumeIndex);

}  // namespace importer
