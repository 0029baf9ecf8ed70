#include "DicomFixtures.h"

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

void putPixels(DcmDataset& d, const DicomSpec& s, const std::function<int(int, int)>& pixel) {
  std::vector<Uint16> words;
  std::vector<Uint8> bytes;
  for (int r = 0; r < s.rows; ++r)
    for (int c = 0; c < s.columns; ++c)
      for (int k = 0; k < s.samplesPerPixel; ++k) {
        words.push_back(static_cast<Uint16>(pixel(r, c)));
        bytes.push_back(static_cast<Uint8>(pixel(r, c)));
      }
  if (s.bitsAllocated == 8)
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
    case Compression::jpegLossless:
      return compressWithDcmtk(path, EXS_JPEGProcess14SV1);
    case Compression::jpegLs:
      return compressWithDcmtk(path, EXS_JPEGLSLossless);
    case Compression::rle:
      return compressWithDcmtk(path, EXS_RLELossless);
    case Compression::jpeg2000Lossless:
      return compressWithGdcm(path, false);
    case Compression::jpeg2000Lossy:
      return compressWithGdcm(path, true);
  }
}

void writeDicom(const std::string& path, const DicomSpec& s, const std::function<int(int, int)>& pixel) {
  DcmFileFormat file;
  DcmDataset& d = *file.getDataset();
  d.putAndInsertString(DCM_SOPClassUID, UID_MRImageStorage);
  d.putAndInsertString(DCM_SOPInstanceUID, "1.2.826.0.1.3680043.2.1143.1");
  d.putAndInsertString(DCM_Modality, "MR");
  d.putAndInsertUint16(DCM_SamplesPerPixel, static_cast<Uint16>(s.samplesPerPixel));
  if (s.samplesPerPixel > 1) d.putAndInsertUint16(DCM_PlanarConfiguration, 0);
  d.putAndInsertString(DCM_PhotometricInterpretation, s.photometric);
  d.putAndInsertUint16(DCM_Rows, static_cast<Uint16>(s.rows));
  d.putAndInsertUint16(DCM_Columns, static_cast<Uint16>(s.columns));
  d.putAndInsertUint16(DCM_BitsAllocated, static_cast<Uint16>(s.bitsAllocated));
  d.putAndInsertUint16(DCM_BitsStored, static_cast<Uint16>(s.bitsStored));
  d.putAndInsertUint16(DCM_HighBit, static_cast<Uint16>(s.bitsStored - 1));
  d.putAndInsertUint16(DCM_PixelRepresentation, 0);
  if (s.pixelSpacing) d.putAndInsertString(DCM_PixelSpacing, s.pixelSpacing);
  if (s.rescaleSlope) d.putAndInsertString(DCM_RescaleSlope, s.rescaleSlope);
  if (s.rescaleIntercept) d.putAndInsertString(DCM_RescaleIntercept, s.rescaleIntercept);
  putPixels(d, s, pixel);
  if (file.saveFile(path.c_str(), EXS_LittleEndianExplicit).bad())
    throw std::runtime_error("cannot write " + path);
}

}  // namespace importer::testing
