#pragma once
// MINC volumes (.mnc), MINC1 (netCDF) and MINC2 (HDF5), through libminc, MINC's own library; a
// build without it refuses them with the reason.

#include <string>

#include "volume/Volume.h"

namespace importer {

// The file starts with netCDF's magic ("CDF\1", "CDF\2") or HDF5's ("\x89HDF\r\n\x1a\n") and is
// named .mnc.
bool looksLikeMinc(const std::string& path);

// volumeIndex picks the time point of a 4-D series.
Volume readMinc(const std::string& path, int volumeIndex);

// readMinc is the MINC module's reader, loaded at the first MINC input (MincLoader.cpp), unless
// the build lacks libminc (MincAbsent.cpp). The module's entry, mriviewMincReader (C linkage, for
// dlsym), returns it.
using MincFileReader = Volume (*)(const std::string&, int);

}  // namespace importer
