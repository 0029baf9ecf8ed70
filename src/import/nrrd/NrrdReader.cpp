/*
 * Loads an NRRD file with Teem and copies one volume of it into a Volume. The module's entry hands
 * out readVolume, which does the whole job: it loads, refuses files with several values a voxel,
 * checks the sizes and the volume index, builds the axis matrix and then copies the samples in
 * their own type. Teem's data live only as long as their holder in readVolume, so the copy has to
 * be made before the return.
 */
#include "import/nrrd/NrrdReader.h"

#include <teem/biff.h>
#include <teem/nrrd.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "volume/Orientation.h"

namespace importer {
namespace {

// nrrdNuke frees the samples together with the struct, on a throw too, so nothing returned may
// point into them.
struct NrrdNuker {
  void operator()(Nrrd* n) const { nrrdNuke(n); }
};

// biffGetDone also empties Teem's error store, and its text is ours to free. Trailing newlines go
// first, or the search for the last line would end at an empty one.
std::string teemError() {
  char* text = biffGetDone(NRRD);
  std::string message = text != nullptr ? text : "";
  std::free(text);
  while (!message.empty() && (message.back() == '\n' || message.back() == ' ')) message.pop_back();
  std::size_t last = message.rfind('\n');
  return last == std::string::npos ? message : message.substr(last + 1);
}

// Volumes lie one after the other, so with count 1000 volume 2 starts at sample 2000. T has to
// match n.type, as memcpy converts nothing.
template <typename T>
void copyVolume(const Nrrd& n, std::size_t count, int volumeIndex, Voxels& out) {
  const T* data = static_cast<const T*>(n.data) + static_cast<std::size_t>(volumeIndex) * count;
  Samples<T>& store = out.store<T>(count);
  std::memcpy(store.data(), data, count * sizeof(T));
}

// NRRD's spaces named by patient axes, as signs that turn them into right, anterior, superior.
bool rasSigns(int space, std::array<double, 3>& signs) {
  switch (space) {
    case nrrdSpaceRightAnteriorSuperior:
    case nrrdSpaceRightAnteriorSuperiorTime:
      signs = {1, 1, 1};
      return true;
    case nrrdSpaceLeftAnteriorSuperior:
    case nrrdSpaceLeftAnteriorSuperiorTime:
      signs = {-1, 1, 1};
      return true;
    case nrrdSpaceLeftPosteriorSuperior:
    case nrrdSpaceLeftPosteriorSuperiorTime:
      signs = {-1, -1, 1};
      return true;
    default:
      return false;
  }
}

Volume readVolume(const std::string& path, int volumeIndex) {
  // Teem reports its reading on standard error unless told not to.
  nrrdStateVerboseIO = 0;
  std::unique_ptr<Nrrd, NrrdNuker> n(nrrdNew());
  if (nrrdLoad(n.get(), path.c_str(), nullptr) != 0)
    throw ImportError("NRRD file cannot be read: " + teemError());
  unsigned int axes[NRRD_DIM_MAX];
  if (nrrdRangeAxesGet(n.get(), axes) != 0)
    throw ImportError(
        "NRRD file holds several values a voxel (colours, vectors, tensors), not a grey volume");
  unsigned int dim = n->dim;
  if (dim < 2 || dim > 4)
    throw ImportError("NRRD file of " + std::to_string(dim) + " dimensions (2 to 4 are read)");
  Volume v;
  // A 2-D file has no third axis and gets size 1 there: 256 x 256 becomes 256 x 256 x 1.
  for (unsigned int k = 0; k < 3; ++k) {
    std::size_t size = k < dim ? n->axis[k].size : 1;
    if (size == 0 || size > static_cast<std::size_t>(std::numeric_limits<int>::max()))
      throw ImportError("bad NRRD size " + std::to_string(size));
    v.dims[k] = static_cast<int>(size);
  }
  int volumes = dim == 4 ? static_cast<int>(n->axis[3].size) : 1;
  if (volumeIndex < 0 || volumeIndex >= volumes)
    throw ImportError("volume " + std::to_string(volumeIndex) + " out of range (the file has " +
                      std::to_string(volumes) + ", from 0)");
  Matrix m{};
  std::array<double, 3> signs{};
  bool oriented = n->spaceDim == 3 && rasSigns(n->space, signs);
  // Column k is the step of index k along the patient axes. In left-posterior-superior space the
  // direction (0.5, 1, 2) becomes (-0.5, -1, 2).
  for (unsigned int k = 0; k < 3; ++k) {
    const NrrdAxisInfo& axis = n->axis[k];
    // Teem gives an axis without a direction NaN components; such an axis falls back to its
    // spacing, or to 1 when that is missing or not positive.
    bool directed = oriented && k < dim && std::isfinite(axis.spaceDirection[0]);
    double spacing = k < dim && std::isfinite(axis.spacing) && axis.spacing > 0 ? axis.spacing : 1.0;
    // Without a space the axes are taken as stored, the first toward the right.
    for (int a = 0; a < 3; ++a)
      m[a][k] = directed ? axis.spaceDirection[a] * signs[a] : (a == int(k) ? spacing : 0);
  }
  orient(v, m);
  std::size_t count = checkedVoxelCount(v.dims);
  switch (n->type) {
    case nrrdTypeChar:
      copyVolume<std::int8_t>(*n, count, volumeIndex, v.voxels);
      break;
    case nrrdTypeUChar:
      copyVolume<std::uint8_t>(*n, count, volumeIndex, v.voxels);
      break;
    case nrrdTypeShort:
      copyVolume<std::int16_t>(*n, count, volumeIndex, v.voxels);
      break;
    case nrrdTypeUShort:
      copyVolume<std::uint16_t>(*n, count, volumeIndex, v.voxels);
      break;
    case nrrdTypeInt:
      copyVolume<std::int32_t>(*n, count, volumeIndex, v.voxels);
      break;
    case nrrdTypeUInt:
      copyVolume<std::uint32_t>(*n, count, volumeIndex, v.voxels);
      break;
    case nrrdTypeFloat:
      copyVolume<float>(*n, count, volumeIndex, v.voxels);
      break;
    case nrrdTypeDouble:
      copyVolume<double>(*n, count, volumeIndex, v.voxels);
      break;
    default:
      throw ImportError("NRRD data type not supported (64-bit integers or blocks)");
  }
  return v;
}

}  // namespace
}  // namespace importer

// The module's one entry (import/Module.h).
extern "C" __attribute__((visibility("default"))) importer::NrrdFileReader mriviewNrrdReader() {
  return importer::readVolume;
}
