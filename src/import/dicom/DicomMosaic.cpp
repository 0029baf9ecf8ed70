/*
 * Splits the description of a one-image mosaic into one frame for each slice, each with its own
 * position. unpackMosaic checks ImageType, takes the slice count and normal from the CSA header
 * through GDCM, then derives the tile grid, tile size and slice positions in that order. Only info
 * changes; the pixels stay in their mosaic layout, which info.mosaic records.
 */
#include "import/dicom/DicomMosaic.h"

#include <dcmtk/config/osconfig.h>
#include <dcmtk/dcmdata/dcdatset.h>
#include <dcmtk/dcmdata/dcdeftag.h>
#include <dcmtk/dcmdata/dcelem.h>

#include <cmath>
#include <optional>

#include "import/dicom/Gdcm.h"

namespace importer {
namespace {

using Vector = std::array<double, 3>;

bool isMosaic(DcmDataset& data) {
  OFString type;
  for (unsigned long k = 0; data.findAndGetOFString(DCM_ImageType, type, k).good(); ++k)
    if (type == "MOSAIC") return true;
  return false;
}

// The CSA image header: element 10 of the private block "SIEMENS CSA HEADER".
std::optional<MosaicHeader> csaHeader(DcmDataset& data) {
  // The creator element names the block it reserves, which can be any from 0x10 to 0xff: found at
  // block 0x11, the header lies in element 0x1110.
  for (Uint16 block = 0x10; block <= 0xff; ++block) {
    OFString creator;
    if (data.findAndGetOFString(DcmTagKey(0x0029, block), creator).bad() || creator != "SIEMENS CSA HEADER")
      continue;
    DcmElement* element = nullptr;
    Uint8* bytes = nullptr;
    DcmTagKey tag(0x0029, static_cast<Uint16>(block << 8 | 0x10));
    if (data.findAndGetElement(tag, element).bad() || element->getUint8Array(bytes).bad() || bytes == nullptr)
      return std::nullopt;
    MosaicHeader csa = gdcm().mosaicHeader(bytes, element->getLength());
    if (!csa.readable) return std::nullopt;
    return csa;
  }
  return std::nullopt;
}

std::optional<Vector> sliceNormal(const MosaicHeader& csa) {
  if (!csa.normal) return std::nullopt;
  Vector n = *csa.normal;
  double length = std::hypot(n[0], n[1], n[2]);
  // Written so that a NaN length fails too; a normal far from unit length would stretch or shrink
  // the slice steps.
  if (!(length > 0.5 && length < 1.5)) return std::nullopt;
  return n;
}

}  // namespace

void unpackMosaic(DcmDataset& data, DicomFileInfo& info) {
  if (!isMosaic(data) || info.frames.size() != 1) return;
  std::optional<MosaicHeader> csa = csaHeader(data);
  if (!csa) throw ImportError("Siemens mosaic without a readable CSA image header");
  std::optional<int> count = csa->images;
  if (!count || *count < 1) throw ImportError("Siemens mosaic without its number of images");
  // The smallest square that holds the slices: 30 images give a 6 x 6 grid with six tiles left
  // over.
  int grid = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(*count))));
  if (info.rows % grid != 0 || info.columns % grid != 0)
    throw ImportError("Siemens mosaic of " + std::to_string(info.columns) + " x " +
                      std::to_string(info.rows) + " does not split into " + std::to_string(grid) + " x " +
                      std::to_string(grid) + " tiles");
  // A copy, since assign() below replaces the frames it comes from.
  const FrameGeometry whole = info.frames.front();
  info.mosaic = {grid, info.rows, info.columns};
  info.rows /= grid;
  info.columns /= grid;
  info.frames.assign(*count, whole);
  if (!whole.located) return;
  // The mosaic's position is that of its top left corner; the first slice's lies where a tile's
  // centre meets the mosaic's.
  Vector across{whole.orientation[0], whole.orientation[1], whole.orientation[2]};
  Vector down{whole.orientation[3], whole.orientation[4], whole.orientation[5]};
  Vector normal = sliceNormal(*csa).value_or(Vector{across[1] * down[2] - across[2] * down[1],
                                                    across[2] * down[0] - across[0] * down[2],
                                                    across[0] * down[1] - across[1] * down[0]});
  // With 384 columns, 64 to a tile and 3 mm apart, the shift is (384 - 64) / 2 * 3 = 480 mm.
  double shiftColumns = (info.mosaic.columns - info.columns) / 2.0 * whole.columnMm;
  double shiftRows = (info.mosaic.rows - info.rows) / 2.0 * whole.rowMm;
  // Without a spacing, 1 mm still keeps the slices apart and in order.
  double step = whole.sliceMm > 0 ? whole.sliceMm : 1.0;
  for (int k = 0; k < *count; ++k)
    for (int a = 0; a < 3; ++a)
      info.frames[k].position[a] =
          whole.position[a] + across[a] * shiftColumns + down[a] * shiftRows + normal[a] * step * k;
}

}  // namespace importer
