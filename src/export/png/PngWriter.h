#pragma once
// A 16-bit grey PNG of one picture, 256 x 251, samples as stored.

#include <vector>

#include "pairs/Picture.h"

namespace exporter {

// Throws PairError when a sample is negative: a PNG holds 0 to 65535 only.
std::vector<unsigned char> pngFile(const pairs::Picture& picture);

}  // namespace exporter
