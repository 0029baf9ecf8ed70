#include "volume/Slice.h"

namespace importer {
namespace {

struct PictureAxes {
  AxisDirection column;  // the patient direction in which picture columns advance
  AxisDirection row;
  int normal;
};

PictureAxes pictureAxes(Plane plane, bool neurological) {
  int across = neurological ? 1 : -1;
  switch (plane) {
    case Plane::Axial:
      return {{0, across}, {1, -1}, 2};
    case Plane::Coronal:
      return {{0, across}, {2, -1}, 1};
    case Plane::Sagittal:
      return {{1, -1}, {2, -1}, 0};
  }
  return {};
}

int axisFor(const Volume& volume, int anatomical) {
  for (int k = 0; k < 3; ++k)
    if (volume.axes[k].anatomical == anatomical) return k;
  return anatomical;
}

// Walks one index axis in the wanted patient direction.
struct Walk {
  int axis;
  bool reversed;
  int at(const Volume& v, int step) const { return reversed ? v.dims[axis] - 1 - step : step; }
  // How far apart in the voxels neighbouring steps lie.
  std::ptrdiff_t step(const Volume& v) const {
    std::ptrdiff_t stride = 1;
    for (int a = 0; a < axis; ++a) stride *= v.dims[a];
    return reversed ? -stride : stride;
  }
};

Walk walkFor(const Volume& volume, AxisDirection wanted) {
  int axis = axisFor(volume, wanted.anatomical);
  return {axis, volume.axes[axis].sign != wanted.sign};
}

}  // namespace

int sliceAxis(const Volume& volume, Plane plane) {
  return volume.planar ? 2 : axisFor(volume, pictureAxes(plane, false).normal);
}

int sliceCount(const Volume& volume, Plane plane) {
  return volume.dims[sliceAxis(volume, plane)];
}

Slice extractSlice(const Volume& volume, Plane plane, int index, bool neurological) {
  Walk across{0, false}, down{1, false};
  if (!volume.planar) {
    PictureAxes axes = pictureAxes(plane, neurological);
    across = walkFor(volume, axes.column);
    down = walkFor(volume, axes.row);
  }
  int normal = sliceAxis(volume, plane);
  // Slices are numbered toward the right, the front and the top, whichever way the file stores them.
  if (!volume.planar && volume.axes[normal].sign < 0) index = volume.dims[normal] - 1 - index;
  Slice s;
  s.width = volume.dims[across.axis];
  s.height = volume.dims[down.axis];
  s.columnMm = volume.voxelMm[across.axis];
  s.rowMm = volume.voxelMm[down.axis];
  s.voxels = &volume.voxels;
  std::array<int, 3> ijk{};
  ijk[normal] = index;
  ijk[across.axis] = across.at(volume, 0);
  ijk[down.axis] = down.at(volume, 0);
  s.origin = volume.index(ijk[0], ijk[1], ijk[2]);
  s.columnStep = across.step(volume);
  s.rowStep = down.step(volume);
  return s;
}

}  // namespace importer
