#pragma once
// MetaImage volumes (.mha, or a .mhd with its data file beside it): our own reader of the format's
// text header, as ITK's MetaIO writes it; no library of its own exists.

#include <string>

#include "volume/Volume.h"

namespace importer {

// Named .mha or .mhd, the first line a MetaImage key.
bool looksLikeMetaImage(const std::string& path);

// volumeIndex picks the volume of a 4-D series.
Volume readMetaImage(const std::string& path, int volumeIndex);

}  // namespace importer
