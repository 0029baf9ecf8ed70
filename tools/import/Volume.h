#pragma once
// The in-memory form every reader produces: voxel values as floats (scaling already applied),
// the first index fastest, and where each index axis points in the patient.

#include <array>
#include <cstddef>
#include <stdexcept>
#include <string>
#include <vector>

namespace importer {

// Any failure that ends the run with one line of explanation.
struct ImportError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Patient axes: 0 right-left, 1 anterior-posterior, 2 superior-inferior.
struct AxisDirection {
  int anatomical = 0;
  int sign = 1;  // +1 when the index grows toward right / anterior / superior
};

struct Volume {
  std::array<int, 3> dims{1, 1, 1};
  std::array<double, 3> voxelMm{1, 1, 1};
  // Volumes carry their orientation; a planar stack (DICOM frames, PGM) is shown as stored,
  // index 0 across, index 1 down, one picture per index 2.
  bool planar = false;
  std::array<AxisDirection, 3> axes{{{0, 1}, {1, 1}, {2, 1}}};
  bool inverted = false;  // low values are bright (MONOCHROME1)
  std::vector<float> voxels;

  std::size_t index(int i, int j, int k) const {
    return (static_cast<std::size_t>(k) * dims[1] + j) * dims[0] + i;
  }
};

// Refuses dimensions whose product would not fit in memory sensibly; returns the voxel count.
std::size_t checkedVoxelCount(const std::array<int, 3>& dims);

}  // namespace importer
