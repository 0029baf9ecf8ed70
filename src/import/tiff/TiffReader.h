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

// readTiff is the TIFF module's reader, loaded at the first TIFF input (TiffLoader.cpp), unless
// the build lacks libtiff (TiffAbsent.cpp). The module's entry, mriviewTiffReader (C linkage, for
// dlsym), returns it.
using TiffFileReader = Volume (*)(const std::string&);

}  // namespace importer
