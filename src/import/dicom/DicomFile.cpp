#include "import/dicom/DicomFile.h"

#include <dcmtk/config/osconfig.h>
#include <dcmtk/dcmdata/dcdeftag.h>
#include <dcmtk/dcmdata/dcfilefo.h>
#include <dcmtk/dcmdata/dcrledrg.h>
#include <dcmtk/dcmjpeg/djdecode.h>
#include <dcmtk/dcmjpls/djdecode.h>
#include <dcmtk/oflog/oflog.h>

#include "import/dicom/DicomFrames.h"
#include "import/dicom/DicomSize.h"

namespace importer {

const char* const kUnrecognised = "not a NIfTI, Analyze, DICOM, PGM or PNG file";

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

int bits(DcmDataset& data, const DcmTagKey& tag, int otherwise) {
  Uint16 value = 0;
  return data.findAndGetUint16(tag, value).good() ? value : otherwise;
}

PixelLayout layoutOf(DcmDataset& data) {
  PixelLayout l;
  l.bitsAllocated = bits(data, DCM_BitsAllocated, 0);
  if (l.bitsAllocated == 0)
    throw ImportError("DICOM image's pixel description is missing or not supported (rows, columns, bits)");
  l.bitsStored = bits(data, DCM_BitsStored, l.bitsAllocated);
  l.highBit = bits(data, DCM_HighBit, l.bitsStored - 1);
  l.isSigned = bits(data, DCM_PixelRepresentation, 0) == 1;
  if (l.bitsStored < 1 || l.bitsStored > l.bitsAllocated || l.highBit < l.bitsStored - 1 ||
      l.highBit >= l.bitsAllocated)
    throw ImportError("DICOM image's pixel description is not supported (" + std::to_string(l.bitsAllocated) +
                      " bits allocated, " + std::to_string(l.bitsStored) + " stored, high bit " +
                      std::to_string(l.highBit) + ")");
  return l;
}

}  // namespace

void loadDicom(DcmFileFormat& file, const std::string& path, bool marked) {
  static const Codecs kCodecs;
  OFCondition status = file.loadFile(path.c_str());
  if (status.bad() && !marked) throw ImportError(kUnrecognised);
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
  info.layout = layoutOf(data);
  info.modalityLut = data.tagExists(DCM_ModalityLUTSequence);
  info.inverted = text(data, DCM_PhotometricInterpretation) == "MONOCHROME1";
  info.frames = describeFrames(data, frames);
  return info;
}

}  // namespace importer
