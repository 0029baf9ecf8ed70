#include "import/dicom/DicomSize.h"

#include <dcmtk/dcmdata/dcdeftag.h>
#include <dcmtk/dcmdata/dcelem.h>
#include <dcmtk/dcmdata/dcxfer.h>

#include "volume/Volume.h"

namespace importer {
namespace {

long tagValue(DcmDataset& data, const DcmTagKey& tag, long otherwise) {
  Uint16 value = 0;
  return data.findAndGetUint16(tag, value).good() ? value : otherwise;
}

long frames(DcmDataset& data) {
  Sint32 value = 1;
  return data.findAndGetSint32(DCM_NumberOfFrames, value).good() && value > 0 ? value : 1;
}

}  // namespace

void checkDicomPixelSize(DcmDataset& data) {
  long rows = tagValue(data, DCM_Rows, 0), columns = tagValue(data, DCM_Columns, 0);
  if (rows == 0 || columns == 0) return;  // the decoder says what is missing
  std::array<int, 3> dims{static_cast<int>(columns), static_cast<int>(rows), static_cast<int>(frames(data))};
  std::uint64_t count = checkedVoxelCount(dims);
  std::uint64_t samples = count * tagValue(data, DCM_SamplesPerPixel, 1);
  long bits = tagValue(data, DCM_BitsAllocated, 16);
  // One-bit images (masks, segmentations) pack eight pixels into a byte.
  std::uint64_t declared = bits == 1 ? (samples + 7) / 8 : samples * ((bits + 7) / 8);
  DcmElement* pixels = nullptr;
  if (data.findAndGetElement(DCM_PixelData, pixels).good() && pixels != nullptr) {
    // Compressed frames may be small, but not beyond what a codec could expand: pictures up to
    // 64 MiB pass whatever their size, larger ones may be at most 1032 times their data.
    bool compressed = DcmXfer(data.getOriginalXfer()).isEncapsulated();
    std::uint64_t held = pixels->getLength(data.getOriginalXfer());
    if (compressed ? declared > 64 * std::uint64_t{1} << 20 && declared > 1032 * held : declared > held)
      throw ImportError("DICOM pixel data is truncated: " + std::to_string(columns) + " x " +
                        std::to_string(rows) + " x " + std::to_string(dims[2]) + " pixels need " +
                        sizeText(declared) + ", the file holds " + (compressed ? "compressed " : "") +
                        sizeText(held));
  }
  // The decoded frames and, for JPEG 2000, the decoder's own copy of them.
  checkMemoryFor(2 * declared, dims);
}

}  // namespace importer
