#pragma once
// One DICOM file's frames, decoded one at a time into memory the caller gives: DCMTK's codecs
// (or the uncompressed value read from the file in place), OpenJPEG for JPEG 2000, and DCMTK's image
// pipeline for the layouts that only it unpacks (packed 12-bit, single bits, modality tables).

#include <dcmtk/config/osconfig.h>
#include <dcmtk/dcmdata/dcfcache.h>
#include <dcmtk/dcmdata/dcfilefo.h>
#include <dcmtk/dcmdata/dcpxitem.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "import/dicom/DicomFile.h"
#include "import/dicom/Jpeg2000.h"

namespace importer {

// The value a stored sample holds: its bits taken from their place, sign-extended when signed.
inline std::int64_t sampleValue(std::uint32_t raw, const PixelLayout& l) {
  std::uint64_t v =
      (std::uint64_t{raw} >> (l.highBit + 1 - l.bitsStored)) & ((std::uint64_t{1} << l.bitsStored) - 1);
  if (l.isSigned && (v >> (l.bitsStored - 1)) != 0)
    return static_cast<std::int64_t>(v) - (std::int64_t{1} << l.bitsStored);
  return static_cast<std::int64_t>(v);
}

// Whether frames come out as whole samples of 8, 16 or 32 bits.
bool wholeSamples(const DicomFileInfo& info);

class FrameReader {
 public:
  explicit FrameReader(const DicomFileInfo& info);

  std::size_t frameBytes() const { return frameBytes_; }

  // Frame n's samples, as stored, into out (room bytes, at least frameBytes()); the layout they are
  // in (JPEG 2000's own, which may differ from the header's).
  PixelLayout raw(int n, char* out, std::size_t room);

  // Frame n's values through DCMTK's image pipeline, the modality table applied where there is one.
  void values(int n, std::vector<double>& out);

 private:
  const DicomFileInfo& info_;
  std::unique_ptr<DicomSource> source_;  // outlives file_, which may read through it
  DcmFileFormat file_;
  DcmFileCache cache_;
  std::size_t frameBytes_;
  Uint32 startFragment_ = 0;
  int nextFrame_ = 0;
  // Frame n's fragments; none when they cannot be told apart.
  std::optional<std::vector<DcmPixelItem*>> fragments(int n);
  // Frame n's compressed bytes in memory; empty when its fragments cannot be told apart.
  Codestream codestream(int n);
  PixelLayout rawJpeg2000(int n, char* out);
  // Frees the compressed fragments DCMTK has read, so that they do not pile up frame by frame.
  void compactFragments();

  void checkRle(int n);

  bool jpeg2000_, rle_;
  Samples<char> decoded_;  // every frame, where they come only as a whole
  PixelLayout decodedLayout_;
};

}  // namespace importer
