/*
 * Pairs index axes with patient axes greedily, largest absolute matrix entry first, then takes
 * voxel sizes from the column lengths.
 */
#include "volume/Orientation.h"

#include <cmath>

namespace importer {

void orient(Volume& v, const Matrix& m) {
  std::array<bool, 3> axisUsed{}, anatUsed{};
  for (int round = 0; round < 3; ++round) {
    int bestAxis = -1, bestAnat = -1;
    double best = -1;
    for (int k = 0; k < 3; ++k)
      for (int a = 0; a < 3; ++a)
        // A non-finite entry weighs nothing, so every axis still finds a partner.
        if (double weight = std::isfinite(m[a][k]) ? std::fabs(m[a][k]) : 0;
            !axisUsed[k] && !anatUsed[a] && weight > best) {
          best = weight;
          bestAxis = k;
          bestAnat = a;
        }
    // Marking both keeps the pairing one to one, even for an oblique matrix; best starts at -1, so
    // a weight of 0 can still win.
    axisUsed[bestAxis] = anatUsed[bestAnat] = true;
    v.axes[bestAxis] = {bestAnat, m[bestAnat][bestAxis] < 0 ? -1 : 1};
  }
  for (int k = 0; k < 3; ++k) {
    double norm = std::hypot(m[0][k], m[1][k], m[2][k]);
    v.voxelMm[k] = std::isfinite(norm) && norm > 0 ? norm : 1.0;
  }
}

}  // namespace importer
