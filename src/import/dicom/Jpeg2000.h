#pragma once
// DCMTK has no JPEG 2000 decoder of its own: OpenJPEG decodes each frame, GDCM a whole file where
// the frames cannot be told apart.

#include <cstddef>
#include <string>
#include <vector>

#include "import/dicom/DicomFile.h"

class DcmDataset;

namespace importer {

bool isJpeg2000(const DcmDataset& data);

// Decodes every frame of the file at path into out (exactly bytes long), native and
// little-endian, and returns the bit layout they came out in: for frames whose fragments cannot be
// told apart.
PixelLayout decodeJpeg2000(const std::string& path, char* out, std::size_t bytes);

// A frame's compressed bytes: a fragment's own, or its fragments joined.
struct Codestream {
  std::vector<unsigned char> joined;
  const unsigned char* start = nullptr;
  std::size_t length = 0;
  const unsigned char* data() const { return start; }
  std::size_t size() const { return length; }
};

// A frame's compressed bytes, read a piece at a time from where they lie, so that no copy of
// them is held beside the decoder's own.
class CodestreamSource {
 public:
  virtual ~CodestreamSource() = default;
  virtual std::size_t size() const = 0;
  // n bytes from at (within size()) into out; false when they cannot be read.
  virtual bool read(std::size_t at, unsigned char* out, std::size_t n) = 0;
};

// One frame's codestream (OpenJPEG) into out: rows x columns samples as wide as the header's; returns
// the layout they are in, the codestream's precision, which may differ from the header's. It is
// decoded a band of rows at a time (bandRows, or a quarter of a million samples' worth).
PixelLayout decodeJpeg2000Frame(CodestreamSource& codestream, int columns, int rows,
                                const PixelLayout& header, char* out, int bandRows = 0);

}  // namespace importer
