/*
 * Writes one picture as a DICOM secondary capture file through DCMTK. The header attributes go
 * into the data set first, then the pixels, and the whole is saved as explicit little endian.
 * Study and series identifiers, date and time come from the caller, so files given the same ones
 * belong to one series, while the instance identifier is new for each file. A bad status from
 * DCMTK becomes a PairError.
 */
#include "export/dicom/DicomWriter.h"

#include <dcmtk/config/osconfig.h>
#include <dcmtk/dcmdata/dcdeftag.h>
#include <dcmtk/dcmdata/dcfilefo.h>
#include <dcmtk/dcmdata/dcuid.h>

#include <ctime>
#include <sstream>

namespace exporter {
namespace {

using pairs::kPictureColumns;
using pairs::kPictureRows;

std::string newUid() {
  // A DICOM identifier has at most 64 characters, so it fits with its closing zero.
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

// Ten significant digits fit the 16 characters of a DICOM decimal string: sign, point, ten digits
// and a two-digit exponent make exactly 16.
std::string number(double value) {
  std::ostringstream text;
  text.precision(10);
  text << value;
  return text.str();
}

// As the NIfTI export lies: the picture's centre at x = y = 0, columns toward the patient's left,
// rows toward the back, slices upward.
void place(DcmDataset& data, double pixelMm, double sliceMm, int slice) {
  put(data, DCM_ImageOrientationPatient, "1\\0\\0\\0\\1\\0");
  // The position is that of the first pixel's centre, hence the count less one: 256 columns 1 mm
  // apart would start at -127.5.
  put(data, DCM_ImagePositionPatient,
      number(-(kPictureColumns - 1) / 2.0 * pixelMm) + "\\" + number(-(kPictureRows - 1) / 2.0 * pixelMm) +
          "\\" + number(slice * sliceMm));
  put(data, DCM_SliceThickness, number(sliceMm));
  put(data, DCM_SpacingBetweenSlices, number(sliceMm));
}

// The patient is unknown to a pair: those type 2 attributes stay empty. Laterality is empty too, as
// a pair tells no side.
void describe(DcmDataset& data, const DicomDetails& details) {
  // ISO_IR 192 declares the header's text as UTF-8.
  put(data, DCM_SpecificCharacterSet, "ISO_IR 192");
  put(data, DCM_SOPClassUID, UID_SecondaryCaptureImageStorage);
  put(data, DCM_SOPInstanceUID, newUid());
  put(data, DCM_StudyInstanceUID, details.ids.study);
  put(data, DCM_SeriesInstanceUID, details.ids.series);
  put(data, DCM_StudyDate, details.ids.date);
  put(data, DCM_StudyTime, details.ids.time);
  put(data, DCM_StudyID, "1");
  put(data, DCM_SeriesNumber, "1");
  put(data, DCM_InstanceNumber, std::to_string(details.instance));
  for (const DcmTagKey& tag :
       {DCM_PatientName, DCM_PatientID, DCM_PatientBirthDate, DCM_PatientSex, DCM_ReferringPhysicianName,
        DCM_AccessionNumber, DCM_PatientOrientation, DCM_Laterality})
    put(data, tag, "");
  // Instances count from 1 and slices from 0: instance 3 with slices 5 mm apart lies at z = 10.
  // Without a pixel size, 1 mm serves for the position, and no pixel spacing is written below.
  if (details.sliceMm) place(data, details.pixelMm.value_or(1), *details.sliceMm, details.instance - 1);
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
  // Centre 1500 and width 2000 show values from about 500 to about 2500.
  put(data, DCM_WindowWidth, "2000");
}

void putPixels(DcmDataset& data, const pairs::Picture& picture) {
  put(data, DCM_PhotometricInterpretation, "MONOCHROME2");
  check(data.putAndInsertUint16(DCM_SamplesPerPixel, 1), "header");
  check(data.putAndInsertUint16(DCM_Rows, static_cast<Uint16>(picture.rows())), "header");
  check(data.putAndInsertUint16(DCM_Columns, kPictureColumns), "header");
  check(data.putAndInsertUint16(DCM_BitsAllocated, 16), "header");
  check(data.putAndInsertUint16(DCM_BitsStored, 16), "header");
  check(data.putAndInsertUint16(DCM_HighBit, 15), "header");
  check(data.putAndInsertUint16(DCM_PixelRepresentation, 1), "header");
  // The samples are signed but go through DCMTK's unsigned call; the cast keeps the bits, and the
  // pixel representation of 1 set above tells readers to take FFFFh as -1.
  std::vector<std::int16_t> samples = picture.storedSamples();
  check(data.putAndInsertUint16Array(DCM_PixelData, reinterpret_cast<const Uint16*>(samples.data()),
                                     static_cast<unsigned long>(samples.size())),
        "pixel data");
}

}  // namespace

// Meant to be called once for a series and its result passed with each picture; a second call
// gives new identifiers and so another study. Date and time are local, in DICOM's YYYYMMDD and
// HHMMSS forms.
DicomSeriesIds newDicomSeries() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char date[16], time[16];
  std::strftime(date, sizeof date, "%Y%m%d", &local);
  std::strftime(time, sizeof time, "%H%M%S", &local);
  return {newUid(), newUid(), date, time};
}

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
