#pragma once
// Netpbm grey maps.

#include <string>

#include "volume/Volume.h"

namespace importer {

// Reads a binary (P5) or plain (P2) PGM, 8 or 16 bits, as a one-picture planar stack.
Volume readPgm(const std::string& path);

}  // namespace importer
