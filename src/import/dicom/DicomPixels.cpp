/*
 * Reads a frame's pixels in one of two forms: raw() gives stored samples as bytes with their
 * layout, values() gives doubles through DCMTK's image pipeline. The constructor loads the file
 * and notes whether it is JPEG 2000 or RLE. RLE frames pass checkRle() before DCMTK decodes them;
 * JPEG 2000 frames in raw() go to their own decoder, by fragments where a frame's are known, else
 * through a scratch copy of the whole file. raw() also carries a fragment position from one frame
 * to the next.
 */
#include "import/dicom/DicomPixels.h"

#include <dcmtk/dcmdata/dccodec.h>
#include <dcmtk/dcmdata/dcdeftag.h>
#include <dcmtk/dcmdata/dcpixel.h>
#include <dcmtk/dcmdata/dcpixseq.h>
#include <dcmtk/dcmdata/dcpxitem.h>
#include <dcmtk/dcmdata/dcvr.h>
#include <dcmtk/dcmdata/dcxfer.h>
#include <dcmtk/dcmimgle/dcmimage.h>

#include <algorithm>
#include <cstring>
#include <limits>

#include "import/dicom/Jpeg2000.h"

namespace importer {
namespace {

template <typename T>
void copyPixels(const DiPixel& pixels, std::vector<double>& out) {
  const T* p = static_cast<const T*>(pixels.getData());
  std::copy(p, p + out.size(), out.begin());
}

// getData() is untyped, so the representation alone decides how its bytes are read; a wrong case
// would misread them.
void copyInterData(const DiPixel& pixels, std::vector<double>& out) {
  switch (pixels.getRepresentation()) {
    case EPR_Uint8:
      return copyPixels<std::uint8_t>(pixels, out);
    case EPR_Sint8:
      return copyPixels<std::int8_t>(pixels, out);
    case EPR_Uint16:
      return copyPixels<std::uint16_t>(pixels, out);
    case EPR_Sint16:
      return copyPixels<std::int16_t>(pixels, out);
    case EPR_Uint32:
      return copyPixels<std::uint32_t>(pixels, out);
    case EPR_Sint32:
      return copyPixels<std::int32_t>(pixels, out);
  }
  throw ImportError("unsupported DICOM pixel representation");
}

std::string undecodable(DcmDataset& data) {
  DcmXfer syntax(data.getOriginalXfer());
  return std::string("DICOM pixel data cannot be decoded (") + syntax.getXferName() + ")";
}

// Why DCMTK's image pipeline gave up, without its internal wording.
std::string undecodable(EI_Status status, DcmDataset& data) {
  if (status == EIS_MissingAttribute || status == EIS_InvalidValue || status == EIS_NotSupportedValue)
    return "DICOM image's pixel description is missing or not supported (rows, columns, bits)";
  return undecodable(data);
}

DcmPixelData& pixelData(DcmDataset& data) {
  DcmElement* element = nullptr;
  if (data.findAndGetElement(DCM_PixelData, element).bad() || element == nullptr)
    throw ImportError("DICOM file holds no image");
  // Pixel data under a value representation other than OB or OW is read as some other element.
  auto* pixels = dynamic_cast<DcmPixelData*>(element);
  if (pixels == nullptr)
    throw ImportError(std::string("DICOM pixel data is not an image (value representation ") +
                      DcmVR(element->getVR()).getVRName() + ")");
  return *pixels;
}

// Built byte by byte, so neither host byte order nor alignment matters: 40 00 00 00 in hex gives
// 64.
std::uint32_t littleEndian32(const unsigned char* p) {
  return p[0] | (std::uint32_t{p[1]} << 8) | (std::uint32_t{p[2]} << 16) | (std::uint32_t{p[3]} << 24);
}

// How many bytes a PackBits segment unpacks to, stopping once it has the plane's.
std::size_t unpackedLength(const unsigned char* p, std::size_t length, std::size_t plane) {
  std::size_t out = 0, at = 0;
  while (at < length && out < plane) {
    auto control = static_cast<signed char>(p[at++]);
    // A control of 0 to 127 is followed by that many literal bytes plus one, so 2 stands for
    // three. A run cut off by the segment's end makes the whole result 0.
    if (control >= 0) {
      out += static_cast<std::size_t>(control) + 1;
      at += static_cast<std::size_t>(control) + 1;
      if (at > length) return 0;
    } else if (control != -128) {
      // A control of -1 to -127 repeats the next byte 1 - control times, so -2 gives three; -128
      // does nothing. The last run can overshoot plane, which checkRle then refuses.
      out += static_cast<std::size_t>(1 - control);
      if (at++ >= length) return 0;
    }
  }
  return out;
}

}  // namespace

// A lookup table rules whole samples out because raw() does not apply one; only values() does.
bool wholeSamples(const DicomFileInfo& info) {
  int bits = info.layout.bitsAllocated;
  return !info.modalityLut && (bits == 8 || bits == 16 || bits == 32);
}

FrameReader::FrameReader(const DicomFileInfo& info)
    : info_(info),
      frameBytes_(static_cast<std::size_t>(info.rows) * info.columns * (info.layout.bitsAllocated / 8)) {
  source_ = loadDicom(file_, info);
  jpeg2000_ = isJpeg2000(*file_.getDataset());
  rle_ = file_.getDataset()->getOriginalXfer() == EXS_RLELossless;
  if (frameBytes_ > std::numeric_limits<Uint32>::max()) throw ImportError("DICOM frame is too large");
}

// A frame's fragments read from the file as the decoder asks, not loaded whole.
class FragmentSource : public CodestreamSource {
 public:
  FragmentSource(const std::vector<DcmPixelItem*>& items, DcmFileCache& cache) : items_(items), cache_(cache) {
    // starts_ holds each fragment's offset in the joined stream: fragments of 100 and 50 bytes
    // start at 0 and 100.
    for (DcmPixelItem* item : items_) {
      starts_.push_back(size_);
      size_ += item->getLength();
    }
  }
  std::size_t size() const override { return size_; }
  bool read(std::size_t at, unsigned char* out, std::size_t n) override {
    // The last fragment starting at or before at: with starts 0 and 100, byte 120 lies in fragment
    // 1 at offset 20.
    auto k = static_cast<std::size_t>(std::upper_bound(starts_.begin(), starts_.end(), at) - starts_.begin()) - 1;
    for (; n > 0 && k < items_.size(); ++k) {
      std::size_t offset = at - starts_[k];
      auto count = static_cast<Uint32>(std::min<std::size_t>(n, items_[k]->getLength() - offset));
      if (items_[k]->getPartialValue(out, static_cast<Uint32>(offset), count, &cache_).bad()) return false;
      out += count;
      at += count;
      n -= count;
    }
    return n == 0;
  }

 private:
  // Both are borrowed: the list and the cache must outlive this object.
  const std::vector<DcmPixelItem*>& items_;
  DcmFileCache& cache_;
  std::vector<std::size_t> starts_;
  std::size_t size_ = 0;
};

// Takes the fragments from frame n's first up to the next frame's, or to the sequence's end for
// the last frame. nullopt means that DCMTK cannot tell where a frame starts; a missing sequence or
// item throws.
std::optional<std::vector<DcmPixelItem*>> FrameReader::fragments(int n) {
  DcmDataset& data = *file_.getDataset();
  DcmPixelSequence* sequence = nullptr;
  if (pixelData(data).getEncapsulatedRepresentation(data.getOriginalXfer(), nullptr, sequence).bad() ||
      sequence == nullptr)
    throw ImportError(undecodable(data));
  auto frames = static_cast<Sint32>(info_.frames.size());
  Uint32 first = 0, end = static_cast<Uint32>(sequence->card());
  if (DcmCodec::determineStartFragment(n, frames, sequence, first).bad() ||
      (n + 1 < frames && DcmCodec::determineStartFragment(n + 1, frames, sequence, end).bad()))
    return std::nullopt;
  std::vector<DcmPixelItem*> items;
  for (Uint32 k = first; k < end; ++k) {
    DcmPixelItem* item = nullptr;
    if (sequence->getItem(item, k).bad()) throw ImportError(undecodable(data));
    items.push_back(item);
  }
  return items;
}

// An unknown fragment range gives an empty codestream, not an error. The result can point into
// DCMTK's own bytes, so it must not be used after compactFragments().
Codestream FrameReader::codestream(int n) {
  auto items = fragments(n);
  if (!items) return {};
  Codestream out;
  for (DcmPixelItem* item : *items) {
    Uint8* bytes = nullptr;
    if (item->getUint8Array(bytes).bad()) throw ImportError(undecodable(*file_.getDataset()));
    // A frame in one fragment is read where DCMTK holds it.
    if (items->size() == 1) return {{}, bytes, item->getLength()};
    out.joined.insert(out.joined.end(), bytes, bytes + item->getLength());
  }
  // Taken only after the last insert, since growing joined can move its bytes.
  out.start = out.joined.data();
  out.length = out.joined.size();
  return out;
}

// DCMTK's RLE decoder trusts a frame's header: the segments it names must lie in the frame's
// fragments, one a byte of the sample, each unpacking to exactly one byte plane of the frame.
void FrameReader::checkRle(int n) {
  Codestream frame = codestream(n);
  std::string bad = "DICOM RLE frame " + std::to_string(n + 1) + " ";
  // The header is 16 little-endian words of 32 bits: the segment count, then room for 15 offsets.
  if (frame.size() < 64) throw ImportError(bad + "has no complete header");
  const unsigned char* p = frame.data();
  std::uint32_t segments = littleEndian32(p);
  int bits = info_.layout.bitsAllocated;
  // Whole-byte samples need one segment a byte, so 16 bits take exactly 2; other sizes are held
  // only to the header's limit of 15.
  if (segments < 1 || segments > 15 || (bits % 8 == 0 && segments != static_cast<std::uint32_t>(bits / 8)))
    throw ImportError(bad + "has " + std::to_string(segments) + " segments for " + std::to_string(bits) +
                      "-bit samples");
  std::size_t plane = static_cast<std::size_t>(info_.rows) * info_.columns;
  for (std::uint32_t k = 0; k < segments; ++k) {
    std::uint32_t start = littleEndian32(p + 4 + 4 * k);
    // A segment runs to the next one's start, the last to the frame's end, so offsets must rise
    // for start < end to hold.
    std::size_t end = k + 1 < segments ? littleEndian32(p + 8 + 4 * k) : frame.size();
    if (start < 64 || start >= end || end > frame.size())
      throw ImportError(bad + "has a segment outside its data");
    if (bits % 8 == 0 && unpackedLength(p + start, end - start, plane) != plane)
      throw ImportError(bad + "does not unpack to " + std::to_string(info_.columns) + " x " +
                        std::to_string(info_.rows) + " samples");
  }
  // Comes last, because frame may point into the fragments until here.
  compactFragments();
}

// Lets go of fragment bytes that DCMTK can read again from the file, so that memory does not grow
// with each frame visited.
void FrameReader::compactFragments() {
  DcmDataset& data = *file_.getDataset();
  DcmPixelSequence* fragments = nullptr;
  if (pixelData(data).getEncapsulatedRepresentation(data.getOriginalXfer(), nullptr, fragments).bad()) return;
  DcmPixelItem* item = nullptr;
  for (unsigned long k = 0; fragments->getItem(item, k).good(); ++k) item->compact();
}

PixelLayout FrameReader::rawJpeg2000(int n, char* out) {
  if (auto items = fragments(n); items && !items->empty()) {
    FragmentSource source(*items, cache_);
    return decodeJpeg2000Frame(source, info_.columns, info_.rows, info_.layout, out);
  }
  // Without known fragments the whole file is decoded in one go and kept for later calls. Frame n
  // starts at n * frameBytes_: with frames of 131072 bytes, frame 2 is at 262144.
  if (decoded_.empty()) {
    decoded_.resize(frameBytes_ * info_.frames.size());
    // GDCM reads a file by itself and takes a damaged element's length at its word, so that a few
    // kilobytes can make it set gigabytes aside. It reads the data set as DCMTK read it, written
    // out again with true lengths.
    ScratchFile scratch("mriview-j2k");
    if (scratch.name().empty())
      throw ImportError("JPEG 2000 pixel data cannot be read: " + std::string(std::strerror(scratch.error())));
    if (file_.saveFile(scratch.name().c_str(), EXS_Unknown, EET_UndefinedLength, EGL_recalcGL).bad())
      throw ImportError("JPEG 2000 pixel data cannot be read");
    compactFragments();
    decodedLayout_ = decodeJpeg2000(scratch.name(), decoded_.data(), decoded_.size());
  }
  std::memcpy(out, decoded_.data() + n * frameBytes_, frameBytes_);
  return decodedLayout_;
}

// The returned layout describes what was written to out; for JPEG 2000 it comes from the decoder
// and can differ from info_.layout.
PixelLayout FrameReader::raw(int n, char* out, std::size_t room) {
  if (jpeg2000_) return rawJpeg2000(n, out);
  DcmDataset& data = *file_.getDataset();
  if (rle_) checkRle(n);
  // A codec finds a frame's first fragment itself only from the offset table, so frames in order
  // carry it on.
  if (n != nextFrame_) startFragment_ = 0;
  OFString model;
  // room is capped rather than just cast, as a cast of 4 GiB would give 0.
  if (pixelData(data)
          .getUncompressedFrame(
              &data, static_cast<Uint32>(n), startFragment_, out,
              static_cast<Uint32>(std::min<std::size_t>(room, std::numeric_limits<Uint32>::max())), model,
              &cache_)
          .bad())
    throw ImportError(undecodable(data));
  // Reached only on success: startFragment_ then belongs to this next frame.
  nextFrame_ = n + 1;
  // DCMTK puts OW's 16-bit words of a big-endian file in host order, so a 32-bit sample comes out
  // with its halves exchanged.
  if (info_.layout.bitsAllocated == 32 && DcmXfer(data.getOriginalXfer()).isBigEndian() &&
      pixelData(data).getVR() == EVR_OW)
    for (std::size_t k = 0; k + 4 <= frameBytes_; k += 4) {
      std::swap(out[k], out[k + 2]);
      std::swap(out[k + 1], out[k + 3]);
    }
  return info_.layout;
}

void FrameReader::values(int n, std::vector<double>& out) {
  DcmDataset& data = *file_.getDataset();
  if (rle_) checkRle(n);
  // The rescale is left to the slope and intercept in FrameGeometry; only a lookup table is
  // applied here.
  unsigned long flags =
      CIF_UsePartialAccessToPixelData | (info_.modalityLut ? 0 : CIF_IgnoreModalityTransformation);
  DicomImage image(&data, data.getOriginalXfer(), flags, static_cast<unsigned long>(n), 1);
  if (image.getStatus() != EIS_Normal) throw ImportError(undecodable(image.getStatus(), data));
  const DiPixel* pixels = image.getInterData();
  out.resize(static_cast<std::size_t>(info_.rows) * info_.columns);
  // copyInterData reads out.size() samples unchecked, so size and count must be settled first.
  if (static_cast<int>(image.getWidth()) != info_.columns ||
      static_cast<int>(image.getHeight()) != info_.rows || pixels == nullptr ||
      pixels->getCount() < out.size())
    throw ImportError("DICOM pixel data incomplete");
  copyInterData(*pixels, out);
}

}  // namespace importer
