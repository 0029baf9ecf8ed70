#pragma once
// Grey JPEG captures (8 bits) through libjpeg; colour ones are refused with the reason, as is
// every JPEG in a build without libjpeg.

#include <string>

#include "volume/Volume.h"

namespace importer {

// JPEG's start of image, FF D8 FF.
bool looksLikeJpeg(const std::string& path);

// One picture, shown as stored.
Volume readJpeg(const std::string& path);

// readJpeg is the JPEG module's reader, loaded at the first JPEG input (JpegLoader.cpp), unless
// the build lacks libjpeg (JpegAbsent.cpp). The module's entry, mriviewJpegReader (C linkage, for
// dlsym), returns it.
using JpegFileReader = Volume (*)(const std::string&);

}  // namespace importer
