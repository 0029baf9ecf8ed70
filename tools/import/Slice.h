#pragma once

#include <vector>

#include "Volume.h"

namespace importer {

enum class Plane { axial, coronal, sagittal };

// One 2-D cut, row 0 at the top of the picture.
struct Slice {
  int width = 0;
  int height = 0;
  double columnMm = 1;  // spacing of neighbouring columns
  double rowMm = 1;
  Voxels samples;  // row-major, in the volume's own type and scaling: a whole large image costs no float copy

  float at(std::size_t n) const {
    return std::visit([&](const auto& stored) { return samples.value(stored[n]); }, samples.stored);
  }
};

// The index axis that runs through the slices of a plane (the stack axis for planar input).
int sliceAxis(const Volume& volume, Plane plane);
int sliceCount(const Volume& volume, Plane plane);

// Axial and coronal pictures are seen from the feet and from the front, with the patient's right on
// the left of the picture unless neurological; coronal and sagittal pictures have the top of the head
// at the top, sagittal ones the face on the left.
Slice extractSlice(const Volume& volume, Plane plane, int index, bool neurological);

}  // namespace importer
