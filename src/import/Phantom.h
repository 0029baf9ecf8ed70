#pragma once
// A synthetic picture with known samples, for checking the loader and the drawing:
// - rows 0-15: a horizontal ramp, column c holds c * 4095 / 255 (integer division);
// - rows 16-250, columns 0-7: a vertical ramp, row r holds 16 * r;
// - the rest: rings of 14 pixels around row 133, column 132; ring k (distance / 14, rounded down)
//   holds 4095 - 512 k, and 0 from ring 8 outward.

#include "volume/PictureMapping.h"

namespace importer {

Picture makePhantom();

}  // namespace importer
