#pragma once
// One DICOM file through DCMTK: loaded with plain-worded failures and described frame by frame.

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "volume/Volume.h"

class DcmFileFormat;

namespace importer {

// What a file that no reader takes is told.
extern const char* const kUnrecognised;

struct FrameGeometry {
  bool located = false;                         // orientation and position both known
  std::array<double, 6> orientation{};          // row, then column direction cosines (patient LPS)
  std::array<double, 3> position{};             // of the first pixel, mm
  double rowMm = 0, columnMm = 0;               // spacing of rows and of columns; 0 when not given
  double sliceMm = 0;                           // spacing between slices, else thickness; 0 when neither
  double slope = 1, intercept = 0;              // the frame's own rescale (functional groups)
  std::optional<std::array<double, 2>> window;  // the first VOI window: centre, width
};

// How a stored sample lies in its bits: highBit is the top one of bitsStored.
struct PixelLayout {
  int bitsAllocated = 16, bitsStored = 16, highBit = 15;
  bool isSigned = false;
  bool operator==(const PixelLayout&) const = default;
};

// A Siemens mosaic's layout: grid x grid tiles in an image of rows x columns; grid 0 for none.
struct MosaicLayout {
  int grid = 0;
  int rows = 0, columns = 0;
};

struct DicomFileInfo {
  std::string path;
  std::string member;  // the file inside the .zip archive at path; empty for a plain file
  std::string seriesUid, description;
  std::optional<int> seriesNumber;
  int instance = 0;
  int rows = 0, columns = 0;
  PixelLayout layout;
  bool modalityLut = false;       // values through a lookup table, not a rescale
  bool inverted = false;          // MONOCHROME1
  std::optional<double> padding;  // Pixel Padding Value, a stored sample
  std::vector<FrameGeometry> frames;
  MosaicLayout mosaic;  // rows, columns and frames above are then the tiles'
};

// A file opened once for DCMTK: without waiting on a FIFO, and only a plain file; its element
// headers are judged before DCMTK reads it, through this descriptor. DCMTK reads values it left on
// disk later through the same descriptor, so this lives as long as the DcmFileFormat it loaded.
class DicomSource {
 public:
  // Throws ImportError for what cannot be opened or is not a plain file.
  explicit DicomSource(const std::string& path);
  ~DicomSource();
  DicomSource(const DicomSource&) = delete;
  DicomSource& operator=(const DicomSource&) = delete;

  int descriptor() const { return fd_; }
  std::uint64_t size() const { return size_; }
  // The name DCMTK opens: this descriptor's, where /proc shows it.
  std::string name() const;

 private:
  int fd_ = -1;
  std::string path_;
  std::uint64_t size_ = 0;
};

// marked: the file has DICOM's "DICM" marker, so a failure to parse it means damage, not another
// format. What is returned is to be kept while file is.
[[nodiscard]] std::unique_ptr<DicomSource> loadDicom(DcmFileFormat& file, const std::string& path, bool marked);
// A file's bytes in memory (one inside an archive).
void loadDicom(DcmFileFormat& file, const std::vector<unsigned char>& bytes);
// The file info describes, wherever it lies (nothing to keep for one inside an archive).
[[nodiscard]] std::unique_ptr<DicomSource> loadDicom(DcmFileFormat& file, const DicomFileInfo& info);

bool holdsMonochromeImage(DcmFileFormat& file);

// Refuses files without a monochrome image. Per-frame values come from the enhanced images'
// functional groups where they have them.
DicomFileInfo describeDicom(DcmFileFormat& file, const std::string& path);

// A private file in $TMPDIR for a library that reads or writes only by name, removed with this
// object; name() is empty when none could be made (error() says why).
class ScratchFile {
 public:
  explicit ScratchFile(const char* stem);
  ~ScratchFile();
  ScratchFile(const ScratchFile&) = delete;
  ScratchFile& operator=(const ScratchFile&) = delete;
  const std::string& name() const { return name_; }
  int error() const { return error_; }
  // The file, open for writing until taken: the caller closes it.
  int takeDescriptor();

 private:
  std::string name_;
  int fd_ = -1, error_ = 0;
};

}  // namespace importer
