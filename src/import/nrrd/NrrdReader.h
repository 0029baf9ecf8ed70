#pragma once
// NRRD volumes (.nrrd, or a .nhdr with its data beside it), through Teem, the format's own
// library; a build without it refuses them with the reason.

#include <string>

#include "volume/Volume.h"

namespace importer {

// The file starts with NRRD's magic, "NRRD000".
bool looksLikeNrrd(const std::string& path);

// volumeIndex picks the volume of a 4-D (time) series.
Volume readNrrd(const std::string& path, int volumeIndex);

// readNrrd is the NRRD module's reader, loaded at the first NRRD input (NrrdLoader.cpp), unless
// the build lacks Teem (NrrdAbsent.cpp). The module's entry, mriviewNrrdReader (C linkage, for
// dlsym), returns it.
using NrrdFileReader = Volume (*)(const std::string&, int);

}  // namespace importer
