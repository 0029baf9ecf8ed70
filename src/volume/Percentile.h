#pragma once
// Percentiles of a volume on its stored type: a radix selection over order-keeping keys, a few
// passes over the voxels and no copy of them.

#include "volume/PictureMapping.h"
#include "volume/Volume.h"

namespace importer {

// From the given quantiles of the finite values (0.5th and 99.5th percentile by default),
// interpolated between neighbouring ranks.
IntensityRange percentileRange(const Voxels& voxels, double lowQuantile = 0.005, double highQuantile = 0.995);

// The default range of a volume: those percentiles of the values inside the field, leaving out
// its padding value and a signed integer type's lowest value.
IntensityRange fieldRange(const Volume& volume);

}  // namespace importer
