#pragma once
// The slices of a volume in the three planes, cut without copying its voxels.

#include <cstddef>

#include "volume/Volume.h"

namespace importer {

enum class Plane { Axial, Coronal, Sagittal };

// One 2-D cut, row 0 at the top of the picture: a view of the volume's voxels, which it must not
// outlive, so that a whole large image costs no copy.
struct Slice {
  int width = 0;
  int height = 0;
  double columnMm = 1;  // spacing of neighbouring columns
  double rowMm = 1;
  const Voxels* voxels = nullptr;
  std::size_t origin = 0;  // the voxel at column 0, row 0
  std::ptrdiff_t columnStep = 1, rowStep = 0;

  std::size_t indexOf(int column, int row) const {
    return static_cast<std::size_t>(static_cast<std::ptrdiff_t>(origin) + column * columnStep +
                                    row * rowStep);
  }
  float at(int column, int row) const {
    std::size_t n = indexOf(column, row);
    return std::visit([&](const auto& stored) { return voxels->value(stored[n]); }, voxels->stored);
  }
};

// The index axis that runs through the slices of a plane (the stack axis for planar input).
int sliceAxis(const Volume& volume, Plane plane);
int sliceCount(const Volume& volume, Plane plane);

// Axial and coronal pictures are seen from the feet and from the front, with the patient's right on
// the left of the picture unless neurological; coronal and sagittal pictures have the top of the head
// at the top, sagittal ones the face on the left. index counts from the patient's left, back and
// feet (the stack's order for planar input).
Slice extractSlice(const Volume& volume, Plane plane, int index, bool neurological);

}  // namespace importer
