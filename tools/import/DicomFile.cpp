#include "DicomFile.h"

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

#include "DicomFrames.h"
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
void copyPixels(const DiPixel& pixels, std::vector<float>& out) {
  const T* p = static_cast<const T*>(pixels.getData());
  std::copy(p, p + out.size(), out.begin());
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

// Why DCMTK gave up, without its internal wording.
std::string undecodable(EI_Status status, DcmDataset& data) {
  if (status == EIS_MissingAttribute || status == EIS_InvalidValue || status == EIS_NotSupportedValue)
    return "DICOM image's pixel description is missing or not supported (rows, columns, bits)";
  DcmXfer syntax(data.getOriginalXfer());
  return std::string("DICOM pixel data cannot be decoded (") + syntax.getXferName() + ")";
}

std::string text(DcmDataset& data, const DcmTagKey& tag) {
  OFString value;
  data.findAndGetOFString(tag, value);
  return value.c_str();
}

bool monochrome(DcmDataset& data) {
  std::string photometric = text(data, DCM_PhotometricInterpretation);
  return photometric == "MONOCHROME1" || photometric == "MONOCHROME2";
}

void checkMonochrome(DcmDataset& data) {
  std::string photometric = text(data, DCM_PhotometricInterpretation);
  if (!monochrome(data))
    throw ImportError("DICOM image is not monochrome (" +
                      (photometric.empty() ? "no photometric interpretation" : photometric) + ")");
}

std::optional<int> whole(DcmDataset& data, const DcmTagKey& tag) {
  Sint32 value = 0;
  if (data.findAndGetSint32(tag, value).bad()) return std::nullopt;
  return value;
}

}  // namespace

void loadDicom(DcmFileFormat& file, const std::string& path, bool marked) {
  static const Codecs codecs;
  OFCondition status = file.loadFile(path.c_str());
  if (status.bad() && !marked) throw ImportError(unrecognised);
  if (status == EC_StreamNotifyClient) throw ImportError("DICOM file is truncated");
  if (status.bad()) throw ImportError("DICOM file is damaged (its elements cannot be read)");
}

bool holdsMonochromeImage(DcmFileFormat& file) {
  return file.getDataset()->tagExists(DCM_PixelData) && monochrome(*file.getDataset());
}

DicomFileInfo describeDicom(DcmFileFormat& file, const std::string& path) {
  DcmDataset& data = *file.getDataset();
  if (!data.tagExists(DCM_PixelData)) throw ImportError("DICOM file holds no image");
  checkMonochrome(data);
  checkDicomPixelSize(data);
  DicomFileInfo info;
  info.path = path;
  info.seriesUid = text(data, DCM_SeriesInstanceUID);
  info.description = text(data, DCM_SeriesDescription);
  info.seriesNumber = whole(data, DCM_SeriesNumber);
  info.instance = whole(data, DCM_InstanceNumber).value_or(0);
  Uint16 rows = 0, columns = 0;
  data.findAndGetUint16(DCM_Rows, rows);
  data.findAndGetUint16(DCM_Columns, columns);
  info.rows = rows;
  info.columns = columns;
  int frames = whole(data, DCM_NumberOfFrames).value_or(1);
  checkedVoxelCount({info.columns, info.rows, frames});
  info.frames = describeFrames(data, frames, info.frameRescale);
  return info;
}

DecodedFrames decodeDicom(DcmFileFormat& file, const DicomFileInfo& info) {
  DcmDataset& data = *file.getDataset();
  E_TransferSyntax syntax = data.getOriginalXfer();
  if (isJpeg2000(data)) {
    decodeJpeg2000(info.path, data);
    syntax = EXS_LittleEndianExplicit;
  }
  DicomImage image(&data, syntax, info.frameRescale ? CIF_IgnoreModalityTransformation : 0);
  if (image.getStatus() != EIS_Normal) throw ImportError(undecodable(image.getStatus(), data));
  std::size_t frame = static_cast<std::size_t>(info.rows) * info.columns;
  std::size_t count = frame * info.frames.size();
  const DiPixel* pixels = image.getInterData();
  if (static_cast<int>(image.getWidth()) != info.columns ||
      static_cast<int>(image.getHeight()) != info.rows || image.getFrameCount() != info.frames.size() ||
      pixels == nullptr || pixels->getCount() < count)
    throw ImportError("DICOM pixel data incomplete");
  DecodedFrames out{std::vector<float>(count), image.getPhotometricInterpretation() == EPI_Monochrome1};
  copyInterData(*pixels, out.values);
  if (info.frameRescale)
    for (std::size_t f = 0; f < info.frames.size(); ++f)
      for (std::size_t n = f * frame; n < (f + 1) * frame; ++n)
        out.values[n] = static_cast<float>(out.values[n] * info.frames[f].slope + info.frames[f].intercept);
  return out;
}

}  // namespace importer
