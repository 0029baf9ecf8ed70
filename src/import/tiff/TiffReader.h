#pragma once
// Grey TIFF pictures and stacks (one picture a page), 8 or 16 bits, through libtiff; colour ones
// are refused with the reason, as is every TIFF in a build without libtiff.

#include <string>

#include "volume/Volume.h"

namespace importer {

// "II*\0" or "MM\0*".
bool looksLikeTiff(const std::string& path);

// A planar stack of the file's pages, shown as stored.
Volume readTiff(const std::string& path);

}  // namespace importer
