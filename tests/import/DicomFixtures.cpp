#include "import/DicomFixtures.h"

#include <dcmtk/config/osconfig.h>
#include <dcmtk/dcmdata/dcdeftag.h>
#include <dcmtk/dcmdata/dcfilefo.h>
#include <dcmtk/dcmdata/dcrleerg.h>
#include <dcmtk/dcmdata/dcuid.h>
#include <dcmtk/dcmjpeg/djencode.h>
#include <dcmtk/dcmjpeg/djrploss.h>
#include <dcmtk/dcmjpls/djencode.h>
#include <dcmtk/dcmjpls/djrparam.h>
#include <gdcmImageChangeTransferSyntax.h>
#include <gdcmImageReader.h>
#include <gdcmImageWriter.h>
#include <gdcmJPEG2000Codec.h>

#include <stdexcept>
#include <vector>

namespace importer::testing {
namespace {

void putPixels(DcmDataset& d, const DicomFields& s, const std::function<int(int, int, int)>& pixel,
               int frames) {
  std::vector<Uint16> words;
  std::vector<Uint8> bytes;
  for (int f = 0; f < frames; ++f)
    for (int r = 0; r < s.rows; ++r)
      for (int c = 0; c < s.columns; ++c)
        for (int k = 0; k < s.samplesPerPixel; ++k) {
          words.push_back(static_cast<Uint16>(pixel(f, r, c)));
          bytes.push_back(static_cast<Uint8>(pixel(f, r, c)));
        }
  if (s.bitsAllocated == 1) {
    // Eight pixels a byte, the first in the lowest bit.
    std::vector<Uint8> packed((bytes.size() + 15) / 16 * 2);
    for (std::size_t n = 0; n < bytes.size(); ++n)
      packed[n / 8] = static_cast<Uint8>(packed[n / 8] | (bytes[n] & 1) << n % 8);
    d.putAndInsertUint8Array(DCM_PixelData, packed.data(), packed.size());
  } else if (s.bitsAllocated == 8)
    d.putAndInsertUint8Array(DCM_PixelData, bytes.data(), bytes.size());
  else
    d.putAndInsertUint16Array(DCM_PixelData, words.data(), words.size());
}

void compressWithDcmtk(const std::string& path, E_TransferSyntax syntax) {
  DJEncoderRegistration::registerCodecs();
  DJLSEncoderRegistration::registerCodecs();
  DcmRLEEncoderRegistration::registerCodecs();
  DcmFileFormat file;
  bool ok = file.loadFile(path.c_str()).good() &&
            file.getDataset()->chooseRepresentation(syntax, nullptr).good() &&
            file.saveFile(path.c_str(), syntax).good();
  DcmRLEEncoderRegistration::cleanup();
  DJLSEncoderRegistration::cleanup();
  DJEncoderRegistration::cleanup();
  if (!ok) throw std::runtime_error("DCMTK cannot compress " + path);
}

void compressWithGdcm(const std::string& path, bool lossy) {
  gdcm::ImageReader reader;
  reader.SetFileName(path.c_str());
  gdcm::JPEG2000Codec codec;
  codec.SetReversible(!lossy);
  if (lossy) codec.SetRate(0, 4);  // a quarter of the bytes
  gdcm::ImageChangeTransferSyntax change;
  change.SetTransferSyntax(lossy ? gdcm::TransferSyntax::JPEG2000 : gdcm::TransferSyntax::JPEG2000Lossless);
  change.SetUserCodec(&codec);
  bool ok = reader.Read();
  if (ok) {
    change.SetInput(reader.GetImage());
    ok = change.Change();
  }
  gdcm::ImageWriter writer;
  if (ok) {
    writer.SetFileName(path.c_str());
    writer.SetFile(reader.GetFile());
    writer.SetImage(change.GetOutput());
    ok = writer.Write();
  }
  if (!ok) throw std::runtime_error("GDCM cannot compress " + path);
}

}  // namespace

void compress(const std::string& path, Compression compression) {
  switch (compression) {
    case Compression::JpegLossless:
      return compressWithDcmtk(path, EXS_JPEGProcess14SV1);
    case Compression::JpegLs:
      return compressWithDcmtk(path, EXS_JPEGLSLossless);
    case Compression::Rle:
      return compressWithDcmtk(path, EXS_RLELossless);
    case Compression::Jpeg2000Lossless:
      return compressWithGdcm(path, false);
    case Compression::Jpeg2000Lossy:
      return compressWithGdcm(path, true);
  }
}

namespace {

void putImage(DcmDataset& d, const DicomFields& s) {
  d.putAndInsertString(DCM_SOPInstanceUID,
                       ("1.2.826.0.1.3680043.2.1143.1." + std::to_string(s.instance)).c_str());
  d.putAndInsertString(DCM_Modality, "MR");
  d.putAndInsertUint16(DCM_SamplesPerPixel, static_cast<Uint16>(s.samplesPerPixel));
  if (s.samplesPerPixel > 1) d.putAndInsertUint16(DCM_PlanarConfiguration, 0);
  d.putAndInsertString(DCM_PhotometricInterpretation, s.photometric);
  d.putAndInsertUint16(DCM_Rows, static_cast<Uint16>(s.rows));
  d.putAndInsertUint16(DCM_Columns, static_cast<Uint16>(s.columns));
  d.putAndInsertUint16(DCM_BitsAllocated, static_cast<Uint16>(s.bitsAllocated));
  d.putAndInsertUint16(DCM_BitsStored, static_cast<Uint16>(s.bitsStored));
  d.putAndInsertUint16(DCM_HighBit, static_cast<Uint16>(s.highBit < 0 ? s.bitsStored - 1 : s.highBit));
  d.putAndInsertUint16(DCM_PixelRepresentation, s.isSigned ? 1 : 0);
  if (!s.seriesUid.empty()) d.putAndInsertString(DCM_SeriesInstanceUID, s.seriesUid.c_str());
  if (s.seriesNumber) d.putAndInsertString(DCM_SeriesNumber, std::to_string(s.seriesNumber).c_str());
  if (!s.description.empty()) d.putAndInsertString(DCM_SeriesDescription, s.description.c_str());
  if (s.instance) d.putAndInsertString(DCM_InstanceNumber, std::to_string(s.instance).c_str());
}

void save(DcmFileFormat& file, const std::string& path) {
  if (file.saveFile(path.c_str(), EXS_LittleEndianExplicit).bad())
    throw std::runtime_error("cannot write " + path);
}

DcmItem& item(DcmItem& parent, const DcmTagKey& sequence, long index = 0) {
  DcmItem* found = nullptr;
  if (parent.findOrCreateSequenceItem(sequence, found, index).bad()) throw std::runtime_error("no item");
  return *found;
}

}  // namespace

void writeDicom(const std::string& path, const DicomFields& s, const std::function<int(int, int)>& pixel) {
  DcmFileFormat file;
  DcmDataset& d = *file.getDataset();
  d.putAndInsertString(DCM_SOPClassUID, UID_MRImageStorage);
  putImage(d, s);
  if (s.pixelSpacing) d.putAndInsertString(DCM_PixelSpacing, s.pixelSpacing);
  if (s.rescaleSlope) d.putAndInsertString(DCM_RescaleSlope, s.rescaleSlope);
  if (s.rescaleIntercept) d.putAndInsertString(DCM_RescaleIntercept, s.rescaleIntercept);
  if (!s.orientation.empty()) d.putAndInsertString(DCM_ImageOrientationPatient, s.orientation.c_str());
  if (!s.position.empty()) d.putAndInsertString(DCM_ImagePositionPatient, s.position.c_str());
  putPixels(
      d, s, [&](int, int r, int c) { return pixel(r, c); }, 1);
  save(file, path);
}

void writeEnhancedDicom(const std::string& path, const DicomFields& s,
                        const std::vector<EnhancedFrame>& frames,
                        const std::function<int(int, int, int)>& pixel) {
  DcmFileFormat file;
  DcmDataset& d = *file.getDataset();
  d.putAndInsertString(DCM_SOPClassUID, UID_EnhancedMRImageStorage);
  putImage(d, s);
  d.putAndInsertString(DCM_NumberOfFrames, std::to_string(frames.size()).c_str());
  DcmItem& shared = item(d, DCM_SharedFunctionalGroupsSequence);
  if (s.pixelSpacing)
    item(shared, DCM_PixelMeasuresSequence).putAndInsertString(DCM_PixelSpacing, s.pixelSpacing);
  item(shared, DCM_PlaneOrientationSequence)
      .putAndInsertString(DCM_ImageOrientationPatient, s.orientation.c_str());
  if (!s.sharedWindow.empty()) {
    DcmItem& voi = item(shared, DCM_FrameVOILUTSequence);
    std::string centre = s.sharedWindow.substr(0, s.sharedWindow.find('\\'));
    voi.putAndInsertString(DCM_WindowCenter, centre.c_str());
    voi.putAndInsertString(DCM_WindowWidth, s.sharedWindow.substr(centre.size() + 1).c_str());
  }
  for (std::size_t f = 0; f < frames.size(); ++f) {
    DcmItem& own = item(d, DCM_PerFrameFunctionalGroupsSequence, -2);
    item(own, DCM_PlanePositionSequence)
        .putAndInsertString(DCM_ImagePositionPatient, frames[f].position.c_str());
    DcmItem& values = item(own, DCM_PixelValueTransformationSequence);
    values.putAndInsertString(DCM_RescaleSlope, frames[f].slope.c_str());
    values.putAndInsertString(DCM_RescaleIntercept, frames[f].intercept.c_str());
  }
  putPixels(d, s, pixel, static_cast<int>(frames.size()));
  save(file, path);
}

}  // namespace importer::testing
