#pragma once
// FreeSurfer's volumes: .mgh, and .mgz (the same gzip-compressed). A 284-byte big-endian header
// (size, type, voxel sizes, direction cosines), then the voxels, the first index fastest.

#include <string>

#include "volume/Volume.h"

namespace importer {

// The name ends in .mgh or .mgz and the (decompressed) file starts with version 1.
bool looksLikeMgh(const std::string& path);

// volumeIndex picks the frame of a series.
Volume readMgh(const std::string& path, int volumeIndex);

}  // namespace importer
