#pragma once
// A volume's index axes put in the patient's frame from its file's index-to-mm matrix.

#include <array>

#include "volume/Volume.h"

namespace importer {

// Where each index axis steps in the patient, in mm: column k is index axis k, rows are the
// patient axes right, anterior, superior.
using Matrix = std::array<std::array<double, 3>, 3>;

// Each index axis goes to the patient axis it runs closest to, strongest pairing first; the voxel
// sizes are the columns' lengths.
void orient(Volume& volume, const Matrix& m);

}  // namespace importer
