#include "Volume.h"

#include <limits>

namespace importer {

std::size_t checkedVoxelCount(const std::array<int, 3>& dims) {
  // A slice picture is at most a few thousand pixels across; far beyond that is a broken header.
  constexpr std::size_t maxVoxels = std::size_t{1} << 31;
  std::size_t count = 1;
  for (int d : dims) {
    if (d <= 0) throw ImportError("image dimensions must be positive");
    count *= static_cast<std::size_t>(d);
    if (count > maxVoxels) throw ImportError("image is too large (more than 2^31 voxels)");
  }
  return count;
}

}  // namespace importer
