#include "export/dicom/DicomWriter.h"

#include <dcmtk/config/osconfig.h>
#include <dcmtk/dcmdata/dcdeftag.h>
#include <dcmtk/dcmdata/dcfilefo.h>
#include <dcmtk/dcmdata/dcostrma.h>
#include <dcmtk/dcmdata/dcuid.h>
#include <dcmtk/dcmdata/dcwcache.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <random>
#include <sstream>

namespace exporter {
namespace {

using pairs::kPictureColumns;
using pairs::kPictureRows;

// A UID from a random UUID under the root for UUIDs (2.25), without DCMTK's generator, which
// looks the host's name up (a name-server query where it is not in /etc/hosts) for every UID.
std::string newUid() {
  std::random_device random;
  // The 128-bit number in decimal, by long division of its four 32-bit words.
  std::uint32_t words[4] = {random(), random(), random(), random()};
  // A version 4 (random) UUID, as the root asks.
  words[1] = (words[1] & 0xFFFF0FFFu) | 0x00004000u;
  words[2] = (words[2] & 0x3FFFFFFFu) | 0x80000000u;
  std::string digits;
  while (words[0] | words[1] | words[2] | words[3]) {
    std::uint64_t remainder = 0;
    for (std::uint32_t& w : words) {
      std::uint64_t value = remainder << 32 | w;
      w = static_cast<std::uint32_t>(value / 10);
      remainder = value % 10;
    }
    digits.insert(digits.begin(), static_cast<char>('0' + remainder));
  }
  return "2.25." + (digits.empty() ? std::string("0") : digits);
}

void check(OFCondition status, const char* what) {
  if (status.bad())
    throw pairs::PairError(std::string("cannot make the DICOM ") + what + ": " + status.text());
}

void put(DcmDataset& data, const DcmTagKey& tag, const std::string& value) {
  check(data.putAndInsertString(tag, value.c_str()), "header");
}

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
  put(data, DCM_ImagePositionPatient,
      number(-(kPictureColumns - 1) / 2.0 * pixelMm) + "\\" + number(-(kPictureRows - 1) / 2.0 * pixelMm) +
          "\\" + number(slice * sliceMm));
  put(data, DCM_SliceThickness, number(sliceMm));
  put(data, DCM_SpacingBetweenSlices, number(sliceMm));
}

// The patient is unknown to a pair: those type 2 attributes stay empty. Laterality is empty too, as
// a pair tells no side.
void describe(DcmDataset& data, const DicomDetails& details) {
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
  std::vector<std::int16_t> samples = picture.storedSamples();
  check(data.putAndInsertUint16Array(DCM_PixelData, reinterpret_cast<const Uint16*>(samples.data()),
                                     static_cast<unsigned long>(samples.size())),
        "pixel data");
}

// DCMTK's output written through a descriptor we hold, not reopened by a name.
class DescriptorConsumer : public DcmConsumer {
 public:
  explicit DescriptorConsumer(int fd) : fd_(fd) {}
  OFBool good() const override { return error_ == 0; }
  OFCondition status() const override {
    return good() ? EC_Normal : makeOFCondition(OFM_dcmdata, 1, OF_error, std::strerror(error_));
  }
  OFBool isFlushed() const override { return OFTrue; }
  offile_off_t avail() const override { return good() ? 1 << 20 : 0; }
  offile_off_t write(const void* buf, offile_off_t length) override {
    const char* bytes = static_cast<const char*>(buf);
    offile_off_t done = 0;
    while (good() && done < length) {
      ssize_t n = ::write(fd_, bytes + done, static_cast<std::size_t>(length - done));
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) error_ = n < 0 ? errno : ENOSPC;
      else done += n;
    }
    return done;
  }
  void flush() override {}
  int error() const { return error_; }

 private:
  int fd_;
  int error_ = 0;
};

class DescriptorStream : public DcmOutputStream {
 public:
  explicit DescriptorStream(int fd) : DcmOutputStream(&consumer_), consumer_(fd) {}
  int error() const { return consumer_.error(); }

 private:
  DescriptorConsumer consumer_;
};

}  // namespace

DicomSeriesIds newDicomSeries() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char date[16], time[16];
  std::strftime(date, sizeof date, "%Y%m%d", &local);
  std::strftime(time, sizeof time, "%H%M%S", &local);
  return {newUid(), newUid(), date, time};
}

void writeDicom(int fd, const pairs::Picture& picture, const DicomDetails& details) {
  DcmFileFormat dicom;
  DcmDataset& data = *dicom.getDataset();
  describe(data, details);
  putPixels(data, picture);
  DescriptorStream stream(fd);
  DcmWriteCache cache;
  // As DCMTK's saveFile writes a file, with the meta header made anew.
  dicom.transferInit();
  OFCondition status = dicom.write(stream, EXS_LittleEndianExplicit, EET_UndefinedLength, &cache,
                                   EGL_recalcGL, EPD_noChange, 0, 0, 0, EWM_createNewMeta);
  dicom.transferEnd();
  stream.flush();
  if (stream.error() != 0) throw pairs::PairError(std::strerror(stream.error()));
  if (status.bad()) throw pairs::PairError(status.text());
}

}  // namespace exporter
