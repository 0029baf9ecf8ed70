#include "DicomReader.h"

#include <dcmtk/config/osconfig.h>
#include <dcmtk/dcmdata/dcdeftag.h>
#include <dcmtk/dcmdata/dcfilefo.h>
#include <dcmtk/dcmdata/dcrledrg.h>
#include <dcmtk/dcmdata/dcxfer.h>
#include <dcmtk/dcmimgle/dcmimage.h>
#include <dcmtk/dcmjpeg/djdecode.h>
#include <dcmtk/dcmjpls/djdecode.h>
#include <dcmtk/oflog/oflog.h>

#include <algorithm>
#include <cstdint>

#include "DicomSize.h"
#include "Jpeg2000.h"

namespace importer {

const char* const unrecognised = "not a NIfTI, Analyze, DICOM, PGM or PNG file";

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
void copyPixels(const DiPixel& pixels, std::size_t count, Voxels& out) {
  const T* p = static_cast<const T*>(pixels.getData());
  std::copy(p, p + count, out.store<T>(count).begin());
}

void copyInterData(const DiPixel& pixels, std::size_t count, Voxels& out) {
  switch (pixels.getRepresentation()) {
    case EPR_Uint8:
      return copyPixels<std::uint8_t>(pixels, count, out);
    case EPR_Sint8:
      return copyPixels<std::int8_t>(pixels, count, out);
    case EPR_Uint16:
      return copyPixels<std::uint16_t>(pixels, count, out);
    case EPR_Sint16:
      return copyPixels<std::int16_t>(pixels, count, out);
    case EPR_Uint32:
      return copyPixels<std::uint32_t>(pixels, count, out);
    case EPR_Sint32:
      return copyPixels<std::int32_t>(pixels, count, out);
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

// Why DCMTK gave up, without its internal wording.
std::string undecodable(EI_Status status, DcmDataset& data) {
  if (status == EIS_MissingAttribute || status == EIS_InvalidValue || status == EIS_NotSupportedValue)
    return "DICOM image's pixel description is missing or not supported (rows, columns, bits)";
  DcmXfer syntax(data.getOriginalXfer());
  return std::string("DICOM pixel data cannot be decoded (") + syntax.getXferName() + ")";
}

void checkMonochrome(DcmDataset& data) {
  OFString photometric;
  data.findAndGetOFString(DCM_PhotometricInterpretation, photometric);
  if (photometric != "MONOCHROME1" && photometric != "MONOCHROME2")
    throw ImportError(
        "DICOM image is not monochrome (" +
        std::string(photometric.empty() ? "no photometric interpretation" : photometric.c_str()) + ")");
}

}  // namespace

Volume readDicom(const std::string& path, bool marked) {
  static const Codecs codecs;
  DcmFileFormat file;
  OFCondition status = file.loadFile(path.c_str());
  if (status.bad() && !marked) throw ImportError(unrecognised);
  if (status == EC_StreamNotifyClient) throw ImportError("DICOM file is truncated");
  if (status.bad()) throw ImportError("DICOM file is damaged (its elements cannot be read)");
  DcmDataset& data = *file.getDataset();
  if (!data.tagExists(DCM_PixelData)) throw ImportError("DICOM file holds no image");
  checkMonochrome(data);
  checkDicomPixelSize(data);
  E_TransferSyntax syntax = data.getOriginalXfer();
  if (isJpeg2000(data)) {
    decodeJpeg2000(path, data);
    syntax = EXS_LittleEndianExplicit;
  }
  DicomImage image(&data, syntax);
  if (image.getStatus() != EIS_Normal) throw ImportError(undecodable(image.getStatus(), data));
  const DiPixel* pixels = image.getInterData();
  Volume v;
  v.planar = true;
  v.inverted = image.getPhotometricInterpretation() == EPI_Monochrome1;
  v.dims = {static_cast<int>(image.getWidth()), static_cast<int>(image.getHeight()),
            static_cast<int>(image.getFrameCount())};
  std::size_t count = checkedVoxelCount(v.dims);
  if (pixels == nullptr || pixels->getCount() < count) throw ImportError("DICOM pixel data incomplete");
  copyInterData(*pixels, count, v.voxels);
  readSpacing(data, v);
  return v;
}

}  // namespace importer
