#include "DicomReader.h"

#include <dcmtk/config/osconfig.h>
#include <dcmtk/dcmdata/dcdeftag.h>
#include <dcmtk/dcmdata/dcfilefo.h>
#include <dcmtk/dcmdata/dcrledrg.h>
#include <dcmtk/dcmimgle/dcmimage.h>
#include <dcmtk/dcmjpeg/djdecode.h>
#include <dcmtk/dcmjpls/djdecode.h>
#include <dcmtk/oflog/oflog.h>

#include <cstdint>

namespace importer {
namespace {

// The codecs are registered once per process, so compressed transfer syntaxes decode too.
struct Codecs {
  Codecs() {
    OFLog::configure(OFLogger::FATAL_LOG_LEVEL);
    DcmRLEDecoderRegistration::registerCodecs();
    DJDecoderRegistration::registerCodecs();
    DJLSDecoderRegistration::registerCodecs();
  }
  ~Codecs() {
    DJLSDecoderRegistration::cleanup();
    DJDecoderRegistration::cleanup();
    DcmRLEDecoderRegistration::cleanup();
  }
};

template <typename T>
void copyPixels(const DiPixel& pixels, std::vector<float>& out) {
  const T* p = static_cast<const T*>(pixels.getData());
  for (std::size_t n = 0; n < out.size(); ++n) out[n] = static_cast<float>(p[n]);
}

void copyInterData(const DiPixel& pixels, std::vector<float>& out) {
  switch (pixels.getRepresentation()) {
    case EPR_Uint8:
      return copyPixels<std::uint8_t>(pixels, out);
    case EPR_Sint8:
      return copyPixels<std::int8_t>(pixels, out);
    case EPR_Uint16:
      return copyPixels<std::uint16_t>(pixels, out);
    case EPR_Sint16:
      return copyPixels<std::int16_t>(pixels, out);
    case EPR_Uint32:
      return copyPixels<std::uint32_t>(pixels, out);
    case EPR_Sint32:
      return copyPixels<std::int32_t>(pixels, out);
  }
  throw ImportError("unsupported DICOM pixel representation");
}

void readSpacing(DcmDataset& data, Volume& v) {
  for (const DcmTagKey& tag : {DCM_PixelSpacing, DCM_ImagerPixelSpacing}) {
    Float64 rowMm = 0, columnMm = 0;
    if (data.findAndGetFloat64(tag, rowMm, 0).good() && data.findAndGetFloat64(tag, columnMm, 1).good() &&
        rowMm > 0 && columnMm > 0) {
      v.voxelMm = {columnMm, rowMm, 1.0};
      return;
    }
  }
}

}  // namespace

Volume readDicom(const std::string& path) {
  static const Codecs codecs;
  DcmFileFormat file;
  OFCondition status = file.loadFile(path.c_str());
  if (status.bad())
    throw ImportError(std::string("not a NIfTI-1, DICOM or PGM file (") + status.text() + ")");
  DcmDataset& data = *file.getDataset();
  if (!data.tagExists(DCM_PixelData)) throw ImportError("DICOM file holds no image");
  DicomImage image(&data, data.getOriginalXfer());
  if (image.getStatus() != EIS_Normal)
    throw ImportError(std::string("DICOM image not readable: ") + DicomImage::getString(image.getStatus()));
  if (!image.isMonochrome()) throw ImportError("DICOM image is not monochrome");
  const DiPixel* pixels = image.getInterData();
  Volume v;
  v.planar = true;
  v.inverted = image.getPhotometricInterpretation() == EPI_Monochrome1;
  v.dims = {static_cast<int>(image.getWidth()), static_cast<int>(image.getHeight()),
            static_cast<int>(image.getFrameCount())};
  std::size_t count = checkedVoxelCount(v.dims);
  if (pixels == nullptr || pixels->getCount() < count) throw ImportError("DICOM pixel data incomplete");
  v.voxels.resize(count);
  copyInterData(*pixels, v.voxels);
  readSpacing(data, v);
  return v;
}

}  // namespace importer
