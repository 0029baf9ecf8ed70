#include "export/dicom/DicomWriter.h"

#include <dcmtk/config/osconfig.h>
#include <dcmtk/dcmdata/dcdeftag.h>
#include <dcmtk/dcmdata/dcfilefo.h>
#include <dcmtk/dcmdata/dcuid.h>

#include <sstream>

namespace exporter {
namespace {

using pairs::kPictureColumns;
using pairs::kPictureRows;

std::string newUid() {
  char uid[100];
  return dcmGenerateUniqueIdentifier(uid, SITE_INSTANCE_UID_ROOT);
}

void check(OFCondition status, const char* what) {
  if (status.bad())
    throw pairs::PairError(std::string("cannot make the DICOM ") + what + ": " + status.text());
}

void put(DcmDataset& data, const DcmTagKey& tag, const std::string& value) {
  check(data.putAndInsertString(tag, value.c_str()), "header");
}

// Patient, study and series are unknown to a pair: their type 2 attributes stay empty.
void describe(DcmDataset& data, const DicomDetails& details) {
  put(data, DCM_SpecificCharacterSet, "ISO_IR 192");
  put(data, DCM_SOPClassUID, UID_SecondaryCaptureImageStorage);
  put(data, DCM_SOPInstanceUID, newUid());
  put(data, DCM_StudyInstanceUID, newUid());
  put(data, DCM_SeriesInstanceUID, newUid());
  for (const DcmTagKey& tag :
       {DCM_PatientName, DCM_PatientID, DCM_PatientBirthDate, DCM_PatientSex, DCM_StudyDate, DCM_StudyTime,
        DCM_ReferringPhysicianName, DCM_StudyID, DCM_AccessionNumber, DCM_SeriesNumber, DCM_InstanceNumber,
        DCM_PatientOrientation})
    put(data, tag, "");
  put(data, DCM_Modality, "MR");
  put(data, DCM_ConversionType, "WSD");
  put(data, DCM_SeriesDescription, details.description);
  if (details.pixelMm) {
    std::ostringstream spacing;
    spacing << *details.pixelMm << '\\' << *details.pixelMm;
    put(data, DCM_PixelSpacing, spacing.str());
  }
  // The window the viewer starts with.
  put(data, DCM_WindowCenter, "1500");
  put(data, DCM_WindowWidth, "2000");
}

void putPixels(DcmDataset& data, const pairs::Picture& picture) {
  put(data, DCM_PhotometricInterpretation, "MONOCHROME2");
  check(data.putAndInsertUint16(DCM_SamplesPerPixel, 1), "header");
  check(data.putAndInsertUint16(DCM_Rows, kPictureRows), "header");
  check(data.putAndInsertUint16(DCM_Columns, kPictureColumns), "header");
  check(data.putAndInsertUint16(DCM_BitsAllocated, 16), "header");
  check(data.putAndInsertUint16(DCM_BitsStored, 16), "header");
  check(data.putAndInsertUint16(DCM_HighBit, 15), "header");
  check(data.putAndInsertUint16(DCM_PixelRepresentation, 1), "header");
  check(data.putAndInsertUint16Array(DCM_PixelData, reinterpret_cast<const Uint16*>(picture.samples.data()),
                                     static_cast<unsigned long>(picture.samples.size())),
        "pixel data");
}

}  // namespace

void writeDicom(const std::filesystem::path& file, const pairs::Picture& picture,
                const DicomDetails& details) {
  DcmFileFormat dicom;
  DcmDataset& data = *dicom.getDataset();
  describe(data, details);
  putPixels(data, picture);
  OFCondition status = dicom.saveFile(file.c_str(), EXS_LittleEndianExplicit);
  if (status.bad()) throw pairs::PairError(std::string("cannot write the DICOM file: ") + status.text());
}

}  // namespace exporter
