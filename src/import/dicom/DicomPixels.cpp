#include "import/dicom/DicomPixels.h"

#include <dcmtk/dcmdata/dccodec.h>
#include <dcmtk/dcmdata/dcdeftag.h>
#include <dcmtk/dcmdata/dcpixel.h>
#include <dcmtk/dcmdata/dcpixseq.h>
#include <dcmtk/dcmdata/dcpxitem.h>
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
  return static_cast<DcmPixelData&>(*element);
}

}  // namespace

bool wholeSamples(const DicomFileInfo& info) {
  int bits = info.layout.bitsAllocated;
  return !info.modalityLut && (bits == 8 || bits == 16 || bits == 32);
}

FrameReader::FrameReader(const DicomFileInfo& info)
    : info_(info),
      frameBytes_(static_cast<std::size_t>(info.rows) * info.columns * (info.layout.bitsAllocated / 8)) {
  loadDicom(file_, info);
  jpeg2000_ = isJpeg2000(*file_.getDataset());
  if (frameBytes_ > std::numeric_limits<Uint32>::max()) throw ImportError("DICOM frame is too large");
}

Codestream FrameReader::codestream(int n) {
  DcmDataset& data = *file_.getDataset();
  DcmPixelSequence* fragments = nullptr;
  if (pixelData(data).getEncapsulatedRepresentation(data.getOriginalXfer(), nullptr, fragments).bad() ||
      fragments == nullptr)
    throw ImportError(undecodable(data));
  auto frames = static_cast<Sint32>(info_.frames.size());
  Uint32 first = 0, end = static_cast<Uint32>(fragments->card());
  if (DcmCodec::determineStartFragment(n, frames, fragments, first).bad() ||
      (n + 1 < frames && DcmCodec::determineStartFragment(n + 1, frames, fragments, end).bad()))
    return {};
  Codestream out;
  for (Uint32 k = first; k < end; ++k) {
    DcmPixelItem* item = nullptr;
    Uint8* bytes = nullptr;
    if (fragments->getItem(item, k).bad() || item->getUint8Array(bytes).bad())
      throw ImportError(undecodable(data));
    // A frame in one fragment is read where DCMTK holds it.
    if (end == first + 1) return {{}, bytes, item->getLength()};
    out.joined.insert(out.joined.end(), bytes, bytes + item->getLength());
  }
  out.start = out.joined.data();
  out.length = out.joined.size();
  return out;
}

void FrameReader::compactFragments() {
  DcmDataset& data = *file_.getDataset();
  DcmPixelSequence* fragments = nullptr;
  if (pixelData(data).getEncapsulatedRepresentation(data.getOriginalXfer(), nullptr, fragments).bad()) return;
  DcmPixelItem* item = nullptr;
  for (unsigned long k = 0; fragments->getItem(item, k).good(); ++k) item->compact();
}

PixelLayout FrameReader::rawJpeg2000(int n, char* out) {
  Codestream frame = codestream(n);
  if (frame.size() != 0) {
    PixelLayout l = decodeJpeg2000Frame(frame, info_.columns, info_.rows, info_.layout, out);
    compactFragments();
    return l;
  }
  if (decoded_.empty()) {
    decoded_.resize(frameBytes_ * info_.frames.size());
    decodedLayout_ = decodeJpeg2000(info_.path, decoded_.data(), decoded_.size());
  }
  std::memcpy(out, decoded_.data() + n * frameBytes_, frameBytes_);
  return decodedLayout_;
}

PixelLayout FrameReader::raw(int n, char* out, std::size_t room) {
  if (jpeg2000_) return rawJpeg2000(n, out);
  DcmDataset& data = *file_.getDataset();
  // A codec finds a frame's first fragment itself only from the offset table, so frames in order
  // carry it on.
  if (n != nextFrame_) startFragment_ = 0;
  OFString model;
  if (pixelData(data)
          .getUncompressedFrame(
              &data, static_cast<Uint32>(n), startFragment_, out,
              static_cast<Uint32>(std::min<std::size_t>(room, std::numeric_limits<Uint32>::max())), model,
              &cache_)
          .bad())
    throw ImportError(undecodable(data));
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
  unsigned long flags =
      CIF_UsePartialAccessToPixelData | (info_.modalityLut ? 0 : CIF_IgnoreModalityTransformation);
  DicomImage image(&data, data.getOriginalXfer(), flags, static_cast<unsigned long>(n), 1);
  if (image.getStatus() != EIS_Normal) throw ImportError(undecodable(image.getStatus(), data));
  const DiPixel* pixels = image.getInterData();
  out.resize(static_cast<std::size_t>(info_.rows) * info_.columns);
  if (static_cast<int>(image.getWidth()) != info_.columns ||
      static_cast<int>(image.getHeight()) != info_.rows || pixels == nullptr ||
      pixels->getCount() < out.size())
    throw ImportError("DICOM pixel data incomplete");
  copyInterData(*pixels, out);
}

}  // namespace importer
