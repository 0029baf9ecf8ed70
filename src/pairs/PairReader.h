#pragma once
// A pair read back as the viewer reads it.

#include <filesystem>

#include "pairs/Picture.h"

namespace pairs {

// NAME.IM3 beside NAME.IM2, in whatever letter case it has there (the viewer's drives ignore case).
std::filesystem::path secondFileOf(const std::filesystem::path& im2);

// Picture rows 0-126 from the first file, 127-250 from rows 0-123 of the second; the rows beyond,
// which are never drawn, as the picture's undrawn samples where they are not the importer's. Throws PairError
// for a missing file or one too short to hold its rows.
Picture readPair(const std::filesystem::path& im2);

}  // namespace pairs
