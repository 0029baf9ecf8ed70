/*
 * Loads DICOM data with DCMTK and describes the image it holds as a DicomFileInfo. A file on disk
 * is kept open by a DicomSource, has its element headers judged first if it carries the marker,
 * and is then loaded through that descriptor where /proc allows; a member of a zip archive is
 * loaded from memory. describeDicom works on the data set once loaded. Failures become
 * ImportErrors, and where a data set cannot be followed, a second look as implicit VR may still
 * show that the image is not monochrome.
 */
#include "import/dicom/DicomFile.h"

#include <dcmtk/config/osconfig.h>
#include <dcmtk/dcmdata/dcdeftag.h>
#include <dcmtk/dcmdata/dcfilefo.h>
#include <dcmtk/dcmdata/dcistrmb.h>
#include <dcmtk/dcmdata/dcistrmf.h>
#include <dcmtk/dcmdata/dcmetinf.h>
#include <dcmtk/dcmdata/dcrledrg.h>
#include <dcmtk/dcmjpeg/djdecode.h>
#include <dcmtk/dcmjpls/djdecode.h>
#include <dcmtk/oflog/oflog.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <utility>
#include <vector>

#include "import/dicom/DicomElements.h"
#include "import/dicom/DicomFrames.h"
#include "import/dicom/DicomMosaic.h"
#include "import/dicom/DicomSize.h"
#include "import/zip/ZipArchive.h"

namespace importer {

const char* const kUnrecognised =
    "not a NIfTI, Analyze, FreeSurfer, NRRD, PAR/REC, DICOM, TIFF, JPEG, PGM or PNG file";

namespace {

// The codecs are registered once per process, so compressed transfer syntaxes decode too.
struct Codecs {
  Codecs() {
    // Quiets DCMTK's own log below fatal, as failures are reported through ImportError.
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

// A missing tag leaves the text empty, which callers have to allow for. Of a multi-valued element
// only the first value comes back.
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
  // The defaults build on each other: with nothing but 16 bits allocated, 16 are stored and the
  // high bit is 15.
  l.bitsStored = bits(data, DCM_BitsStored, l.bitsAllocated);
  l.highBit = bits(data, DCM_HighBit, l.bitsStored - 1);
  l.isSigned = bits(data, DCM_PixelRepresentation, 0) == 1;
  // The stored bits must lie wholly inside the allocated ones: of 16 allocated, 12 stored with
  // high bit 11 pass, with high bit 10 they would run below bit 0.
  if (l.bitsStored < 1 || l.bitsStored > l.bitsAllocated || l.highBit < l.bitsStored - 1 ||
      l.highBit >= l.bitsAllocated)
    throw ImportError("DICOM image's pixel description is not supported (" + std::to_string(l.bitsAllocated) +
                      " bits allocated, " + std::to_string(l.bitsStored) + " stored, high bit " +
                      std::to_string(l.highBit) + ")");
  return l;
}

// The padding value is written as US or SS after the pixels' own sign, and read by bits.
std::optional<double> paddingOf(DcmDataset& data, const PixelLayout& layout) {
  Uint16 unsignedValue = 0;
  Sint16 signedValue = 0;
  int bits = 0;
  if (data.findAndGetUint16(DCM_PixelPaddingValue, unsignedValue).good())
    bits = unsignedValue;
  else if (data.findAndGetSint16(DCM_PixelPaddingValue, signedValue).good())
    bits = static_cast<Uint16>(signedValue);
  else
    return std::nullopt;
  // The same 16 bits mean 63536 for unsigned pixels and -2000 for signed ones.
  return layout.isSigned ? static_cast<std::int16_t>(bits) : bits;
}

// A file some writers make: its dataset in implicit VR whatever the meta header says, which DCMTK
// then reads as cut short. Read that way, it tells at least what kind of image it holds. Only the
// data set's first bytes are read: the image's description comes before its pixels, and a damaged
// file may run on into gigabytes that would be taken for elements.
std::string photometricOfImplicit(const std::string& path, DcmFileFormat& file) {
  constexpr std::streamsize kLooked = 1 << 20;
  Uint32 metaBytes = 0;
  if (file.getMetaInfo()->findAndGetUint32(DCM_FileMetaInformationGroupLength, metaBytes).bad()) return "";
  std::ifstream stream(path, std::ios::binary);
  // The data set begins after the preamble and marker (132 bytes), the group length element (12)
  // and the bytes that element counts after itself: a length of 200 puts it at byte 344.
  stream.seekg(132 + 12 + static_cast<std::streamoff>(metaBytes));
  std::vector<char> bytes(kLooked);
  stream.read(bytes.data(), kLooked);
  bytes.resize(static_cast<size_t>(std::max<std::streamsize>(stream.gcount(), 0)));
  if (bytes.empty()) return "";
  // Read from a file, not a buffer: from a file DCMTK leaves a long value where it lies, from a
  // buffer it would make room for whatever length a damaged element claims.
  ScratchFile scratch("mriview-look");
  if (scratch.name().empty()) return "";
  // Taken over so that it can be closed before the file is opened by name, while scratch still
  // removes the file at the end.
  const int fd = scratch.takeDescriptor();
  const bool written = ::write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
  ::close(fd);
  DcmInputFileStream in(scratch.name().c_str(), 0);
  if (!written || in.status().bad()) return "";
  DcmDataset data;
  data.transferInit();
  // The result is not checked, because a data set cut off at 1 MiB may well end in mid-element;
  // the elements read up to there are enough.
  data.read(in, EXS_LittleEndianImplicit);
  data.transferEnd();
  return text(data, DCM_PhotometricInterpretation);
}

}  // namespace

DicomSource::DicomSource(const std::string& path) : path_(path) {
  // O_NONBLOCK keeps open() from waiting on a FIFO without a writer; the fstat below then refuses
  // whatever is not a regular file.
  fd_ = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd_ < 0) throw ImportError("cannot open: " + std::string(std::strerror(errno)));
  struct stat info {};
  // No destructor runs for a constructor that throws, so the descriptor has to be closed here.
  if (::fstat(fd_, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(fd_);
    throw ImportError("not a plain file");
  }
  size_ = static_cast<std::uint64_t>(info.st_size);
}

DicomSource::~DicomSource() {
  ::close(fd_);
}

std::string DicomSource::name() const {
#ifdef __EMSCRIPTEN__
  // The page's file system has no /proc to reach a descriptor by, and nothing else writes there.
  return path_;
#endif
  // Leads DCMTK to the very file opened and judged, even if path_ has been replaced since. The
  // name works only while this object holds the descriptor.
  std::string self = "/proc/self/fd/" + std::to_string(fd_);
  return ::access(self.c_str(), F_OK) == 0 ? self : path_;
}

// The caller has to keep the returned source while it uses file: DCMTK leaves long values on disk
// and fetches them later by the name it was given, which may depend on the open descriptor.
std::unique_ptr<DicomSource> loadDicom(DcmFileFormat& file, const std::string& path, bool marked) {
  static const Codecs kCodecs;
  auto source = std::make_unique<DicomSource>(path);
  // judgeElements starts right behind the marker, at byte 132, so a file without one skips it.
  if (marked) try {
      judgeElements(source->descriptor(), source->size());
    } catch (const ImportError&) {
      // A data set that is not in the syntax its header names may still say what it holds.
      DcmFileFormat meta;
      meta.loadFile(source->name().c_str(), EXS_Unknown, EGL_noChange, DCM_MaxReadLength, ERM_metaOnly);
      std::string photometric = photometricOfImplicit(path, meta);
      if (!photometric.empty() && photometric != "MONOCHROME1" && photometric != "MONOCHROME2")
        throw ImportError("DICOM image is not monochrome (" + photometric + ")");
      // An empty or monochrome answer explains nothing, so the first refusal stands.
      throw;
    }
  OFCondition status = file.loadFile(source->name().c_str());
  // Tested first, so that a file without the marker is called unrecognised and not truncated or
  // damaged.
  if (status.bad() && !marked) throw ImportError(kUnrecognised);
  if (status == EC_StreamNotifyClient) {
    std::string photometric = photometricOfImplicit(path, file);
    if (!photometric.empty() && photometric != "MONOCHROME1" && photometric != "MONOCHROME2")
      throw ImportError("DICOM image is not monochrome (" + photometric + ")");
    throw ImportError("DICOM file is truncated");
  }
  if (status.bad()) throw ImportError("DICOM file is damaged (its elements cannot be read)");
  return source;
}

void loadDicom(DcmFileFormat& file, const std::vector<unsigned char>& bytes) {
  static const Codecs kCodecs;
  DcmInputBufferStream in;
  in.setBuffer(bytes.data(), static_cast<offile_off_t>(bytes.size()));
  // Tells DCMTK that no further buffer follows this one.
  in.setEos();
  file.transferInit();
  OFCondition status = file.read(in);
  file.transferEnd();
  if (status == EC_StreamNotifyClient) throw ImportError("DICOM file is truncated");
  if (status.bad()) throw ImportError("DICOM file is damaged (its elements cannot be read)");
}

std::unique_ptr<DicomSource> loadDicom(DcmFileFormat& file, const DicomFileInfo& info) {
  if (info.member.empty()) return loadDicom(file, info.path, true);
  loadDicom(file, ZipArchive(info.path).read(info.member));
  // Read from memory, a member has no descriptor to keep open, so callers must expect a null
  // source.
  return nullptr;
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
  // Called for its check alone, before the frames are described; a missing Rows or Columns arrives
  // here as 0.
  checkedVoxelCount({info.columns, info.rows, frames});
  info.layout = layoutOf(data);
  info.modalityLut = data.tagExists(DCM_ModalityLUTSequence);
  info.inverted = text(data, DCM_PhotometricInterpretation) == "MONOCHROME1";
  info.frames = describeFrames(data, frames);
  unpackMosaic(data, info);
  // Takes the sign of the value from info.layout, so it cannot come before layoutOf.
  info.padding = paddingOf(data, info.layout);
  return info;
}

ScratchFile::ScratchFile(const char* stem)
    : name_((std::filesystem::temp_directory_path() / (std::string(stem) + "-XXXXXX")).string()) {
  // mkstemp writes the unique ending over the X's in place. If it fails, the name is cleared,
  // which is how callers can tell.
  fd_ = ::mkstemp(name_.data());
  if (fd_ >= 0) return;
  error_ = errno;
  name_.clear();
}

ScratchFile::~ScratchFile() {
  if (fd_ >= 0) ::close(fd_);
  if (!name_.empty()) ::unlink(name_.c_str());
}

// The caller must close what it gets; the -1 left behind keeps the destructor from closing it a
// second time.
int ScratchFile::takeDescriptor() {
  return std::exchange(fd_, -1);
}

}  // namespace importer
