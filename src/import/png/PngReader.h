#pragma once
// Grey PNG pictures, through libpng (png/PngAbsent.cpp in a build without it).

#include <string>

#include "volume/Volume.h"

namespace importer {

// Reads a grey PNG (1 to 16 bits, values as stored, alpha dropped) as a one-picture planar stack.
Volume readPng(const std::string& path);

}  // namespace importer
