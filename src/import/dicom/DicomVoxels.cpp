/*
 * Fills the voxel store of a volume from the picked images. If they share one layout and rescale,
 * the store takes their stored samples at their own width and the rescale goes into slope and
 * inter; otherwise each value is rescaled first, into a type that storeOfValues chooses.
 * readDicomVoxels sizes the store, clears slices without an image and runs a Filler for that
 * sample type. The Filler opens one FrameReader per file and decodes frame by frame, directly into
 * the store where it can.
 */
#include "import/dicom/DicomVoxels.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <optional>
#include <type_traits>

#include "import/dicom/DicomPixels.h"

namespace importer {
namespace {

struct Rescale {
  double slope = 1, intercept = 0;
  bool operator==(const Rescale&) const = default;
};

struct Range {
  double low, high;
};

// A modality table gives the values themselves.
Rescale rescaleOf(const DicomFileInfo& f, int frame) {
  if (f.modalityLut) return {};
  return {f.frames[frame].slope, f.frames[frame].intercept};
}

Range storedRange(const PixelLayout& l) {
  // 12 bits span 0 to 4095, or -2048 to 2047 when signed.
  double top = std::ldexp(1.0, l.bitsStored);
  return l.isSigned ? Range{-top / 2, top / 2 - 1} : Range{0, top - 1};
}

template <typename T>
bool holds(const Range& r) {
  return r.low >= static_cast<double>(std::numeric_limits<T>::lowest()) &&
         r.high <= static_cast<double>(std::numeric_limits<T>::max());
}

template <typename T>
StoredVoxels none() {
  // Empty: it picks the variant's type, and readDicomVoxels sizes it later.
  return Samples<T>{};
}

// The store whose samples are as wide as the files' own, so frames decode straight into it.
StoredVoxels storeOfLayout(const PixelLayout& l) {
  switch (l.bitsAllocated) {
    case 8:
      return l.isSigned ? none<std::int8_t>() : none<std::uint8_t>();
    case 16:
      return l.isSigned ? none<std::int16_t>() : none<std::uint16_t>();
    default:
      return l.isSigned ? none<std::int32_t>() : none<std::uint32_t>();
  }
}

// Every image in one layout with one rescale, which the volume keeps beside the stored samples.
bool sharedScaling(const std::vector<DicomFileInfo>& files, const std::vector<SeriesImage>& picked) {
  const DicomFileInfo& first = files[picked.front().file];
  Rescale r = rescaleOf(first, picked.front().frame);
  return std::all_of(picked.begin(), picked.end(), [&](const SeriesImage& i) {
    const DicomFileInfo& f = files[i.file];
    return wholeSamples(f) && f.layout == first.layout && rescaleOf(f, i.frame) == r;
  });
}

// What an image's values span once rescaled, when they are whole numbers.
std::optional<Range> wholeRange(const DicomFileInfo& f, int frame) {
  // The range comes from the header's bit count, not from the pixels, so the store is chosen
  // before decoding. Unsigned 12-bit samples with slope 2 and intercept -1024 span -1024 to 7166.
  // A negative slope swaps the ends, hence min and max.
  Rescale r = rescaleOf(f, frame);
  if (!wholeSamples(f) || r.slope != std::floor(r.slope) || r.intercept != std::floor(r.intercept))
    return std::nullopt;
  Range stored = storedRange(f.layout);
  double a = stored.low * r.slope + r.intercept, b = stored.high * r.slope + r.intercept;
  return Range{std::min(a, b), std::max(a, b)};
}

// Images that scale differently hold their values: in the narrowest integer type that keeps every
// one exactly, else as floats.
StoredVoxels storeOfValues(const std::vector<DicomFileInfo>& files, const std::vector<SeriesImage>& picked) {
  // Starts inside out, so the first image sets both ends. -1024 to 7166 passes over both 8-bit
  // types and uint16_t and settles on int16_t. A single image with a fractional rescale makes the
  // whole volume float.
  Range all{std::numeric_limits<double>::max(), std::numeric_limits<double>::lowest()};
  for (const SeriesImage& i : picked) {
    std::optional<Range> r = wholeRange(files[i.file], i.frame);
    if (!r) return none<float>();
    all = {std::min(all.low, r->low), std::max(all.high, r->high)};
  }
  if (holds<std::uint8_t>(all)) return none<std::uint8_t>();
  if (holds<std::int8_t>(all)) return none<std::int8_t>();
  if (holds<std::uint16_t>(all)) return none<std::uint16_t>();
  if (holds<std::int16_t>(all)) return none<std::int16_t>();
  if (holds<std::uint32_t>(all)) return none<std::uint32_t>();
  if (holds<std::int32_t>(all)) return none<std::int32_t>();
  return none<float>();
}

template <typename U>
std::uint32_t rawAt(const char* samples, std::size_t n) {
  // Copied out because a char buffer promises no alignment. U is unsigned, so widening adds zeros
  // and the sign is left to sampleValue.
  U raw;
  std::memcpy(&raw, samples + n * sizeof(U), sizeof(U));
  return raw;
}

// Decoded samples in a layout into values of T, rescaled; in place when they share the memory.
template <typename T>
void convert(const char* samples, const PixelLayout& l, const Rescale& r, T* out, std::size_t count) {
  // Sample n is read before value n is written. In place this works for equal widths, which settle
  // checks before it calls; a wider T would overwrite samples still to be read.
  for (std::size_t n = 0; n < count; ++n) {
    std::uint32_t raw = l.bitsAllocated == 8    ? rawAt<std::uint8_t>(samples, n)
                        : l.bitsAllocated == 16 ? rawAt<std::uint16_t>(samples, n)
                                                : rawAt<std::uint32_t>(samples, n);
    out[n] = static_cast<T>(static_cast<double>(sampleValue(raw, l)) * r.slope + r.intercept);
  }
}

// What convert gives without a rescale, in integers and in place: each sample's stored bits taken
// from their place and sign-extended. The store holds them (settle checks), so no cast changes one.
template <typename T>
void placeBits(const PixelLayout& l, T* samples, std::size_t count) {
  using U = std::make_unsigned_t<T>;
  // 12 bits with highBit 15 lie 4 places up; with highBit 11 the shift is 0.
  const int shift = l.highBit + 1 - l.bitsStored;
  const std::uint64_t mask = (std::uint64_t{1} << l.bitsStored) - 1;
  const std::int64_t sign = l.isSigned ? std::int64_t{1} << (l.bitsStored - 1) : 0;
  for (std::size_t n = 0; n < count; ++n) {
    const auto v = static_cast<std::int64_t>((std::uint64_t{static_cast<U>(samples[n])} >> shift) & mask);
    // The xor and subtraction extend the sign without a branch: for signed 12 bits, 4095 ^ 2048 =
    // 2047, and 2047 - 2048 = -1. With sign 0 an unsigned value passes unchanged.
    samples[n] = static_cast<T>((v ^ sign) - sign);
  }
}

template <typename T>
class Filler {
 public:
  Filler(const std::vector<DicomFileInfo>& files, const std::vector<SeriesImage>& picked,
         const std::vector<int>& slots, Samples<T>& store, std::size_t frame, bool shared)
      : files_(files), picked_(picked), slots_(slots), store_(store), frame_(frame), shared_(shared) {}

  void file(int f) {
    if (files_[f].mosaic.grid > 0) return mosaic(f);
    FrameReader reader(files_[f]);
    std::vector<std::size_t> slots;
    for (std::size_t k = 0; k < picked_.size(); ++k)
      if (picked_[k].file == f) slots.push_back(k);
    // slots here index picked_. Frames are decoded in file order, whatever slice they go to, as
    // the reader keeps its place in the compressed data between calls.
    std::sort(slots.begin(), slots.end(),
              [&](auto a, auto b) { return picked_[a].frame < picked_[b].frame; });
    for (std::size_t k : slots) frame(reader, k);
  }

 private:
  // The mosaic is read whole once, as the one image the file holds; each tile is then cut out.
  void mosaic(int f) {
    const DicomFileInfo& tiles = files_[f];
    DicomFileInfo whole = tiles;
    whole.rows = tiles.mosaic.rows;
    whole.columns = tiles.mosaic.columns;
    // The copy poses as a plain image of one frame at full size. The reader keeps a reference to
    // it, so it is declared before the reader.
    whole.frames.resize(1);
    whole.mosaic = {};
    FrameReader reader(whole);
    if (!wholeSamples(whole))
      throw ImportError("Siemens mosaic in a pixel layout that cannot be cut into tiles");
    std::vector<char> image(reader.frameBytes() + reader.frameBytes() % 2);
    PixelLayout l = reader.raw(0, image.data(), image.size());
    std::size_t sample = static_cast<std::size_t>(l.bitsAllocated / 8);
    std::size_t tileRow = static_cast<std::size_t>(tiles.columns) * sample;
    std::size_t imageRow = static_cast<std::size_t>(whole.columns) * sample;
    scratch_.resize(frame_ * sample);
    for (std::size_t k = 0; k < picked_.size(); ++k) {
      if (picked_[k].file != f) continue;
      int tile = picked_[k].frame;
      // Tile 8 in a grid of 6 is row 1, column 2. With 64 x 64 tiles of 2-byte samples in an image
      // 384 wide, a tile row is 128 bytes and an image row 768, so it starts at 1 * 64 * 768 + 2 *
      // 128 = 49408.
      std::size_t first = static_cast<std::size_t>(tile / tiles.mosaic.grid) * tiles.rows * imageRow +
                          static_cast<std::size_t>(tile % tiles.mosaic.grid) * tileRow;
      for (int r = 0; r < tiles.rows; ++r)
        std::memcpy(scratch_.data() + r * tileRow, image.data() + first + r * imageRow, tileRow);
      T* out =
          store_.data() + static_cast<std::size_t>(slots_.empty() ? static_cast<int>(k) : slots_[k]) * frame_;
      if (shared_)
        settle(l, scratch_.data(), frame_, out);
      else
        convert(scratch_.data(), l, rescaleOf(tiles, tile), out, frame_);
    }
  }

  void frame(FrameReader& reader, std::size_t k) {
    const SeriesImage& image = picked_[k];
    const DicomFileInfo& info = files_[image.file];
    std::size_t at = static_cast<std::size_t>(slots_.empty() ? static_cast<int>(k) : slots_[k]) * frame_;
    T* out = store_.data() + at;
    Rescale r = rescaleOf(info, image.frame);
    if (!wholeSamples(info)) return throughPipeline(reader, image.frame, r, out);
    // Bytes from this slice to the end of the store. An odd frame of 25 bytes asks for 26, which
    // the last slice cannot give, so that one goes through scratch_.
    std::size_t room = (store_.size() - at) * sizeof(T);
    // Decoders may write one byte past an odd frame.
    std::size_t needed = reader.frameBytes() + reader.frameBytes() % 2;
    if (shared_ && room >= needed) {
      PixelLayout l = reader.raw(image.frame, reinterpret_cast<char*>(out), room);
      return settle(l, reinterpret_cast<char*>(out), frame_);
    }
    scratch_.resize(needed);
    PixelLayout l = reader.raw(image.frame, scratch_.data(), scratch_.size());
    if (shared_) return settle(l, scratch_.data(), frame_, out);
    convert(scratch_.data(), l, r, out, frame_);
  }

  // Samples decoded in the volume's own width become its stored values, bits in their place;
  // from out of place they are copied first.
  void settle(const PixelLayout& l, char* samples, std::size_t count, T* out = nullptr) {
    // raw reports the layout the samples are in, so it is checked here against the type chosen
    // from the header. Unsigned 16-bit samples do not fit an int16_t store and are refused;
    // unsigned 12-bit ones do.
    if (l.bitsAllocated != static_cast<int>(8 * sizeof(T)) || !holds<T>(storedRange(l)))
      throw ImportError("DICOM pixel data does not match the image's pixel description");
    if (out != nullptr) {
      std::memcpy(out, samples, count * sizeof(T));
      samples = reinterpret_cast<char*>(out);
    }
    if (l.bitsStored == l.bitsAllocated && l.highBit == l.bitsStored - 1) return;
    // Filler is built for each type of the variant, float too, for which placeBits has no unsigned
    // counterpart.
    if constexpr (std::is_integral_v<T>)
      placeBits(l, reinterpret_cast<T*>(samples), count);
    else
      convert(samples, l, {}, reinterpret_cast<T*>(samples), count);
  }

  void throughPipeline(FrameReader& reader, int n, const Rescale& r, T* out) {
    reader.values(n, values_);
    // For a file with a modality table r is the identity, so the table's values are not scaled
    // again.
    for (std::size_t i = 0; i < frame_; ++i) out[i] = static_cast<T>(values_[i] * r.slope + r.intercept);
  }

  const std::vector<DicomFileInfo>& files_;
  const std::vector<SeriesImage>& picked_;
  const std::vector<int>& slots_;
  Samples<T>& store_;
  std::size_t frame_;
  bool shared_;
  Samples<char> scratch_;
  std::vector<double> values_;
};

}  // namespace

Voxels readDicomVoxels(const std::vector<DicomFileInfo>& files, const std::vector<SeriesImage>& picked,
                       const std::array<int, 3>& dims, const std::vector<int>& slots) {
  std::size_t count = checkedVoxelCount(dims);
  std::size_t frame = static_cast<std::size_t>(dims[0]) * dims[1];
  bool shared = sharedScaling(files, picked);
  Voxels voxels;
  voxels.stored = shared ? storeOfLayout(files[picked.front().file].layout) : storeOfValues(files, picked);
  // In the other case the store holds finished values, so no rescale is kept.
  if (shared) {
    Rescale r = rescaleOf(files[picked.front().file], picked.front().frame);
    voxels.slope = r.slope;
    voxels.inter = r.intercept;
  }
  std::visit(
      [&](auto& store) {
        using T = typename std::decay_t<decltype(store)>::value_type;
        checkMemoryFor(count * sizeof(T), dims);
        store.resize(count);
        // The store comes unset: the slices of a gap no image fills are zeroed here.
        std::vector<bool> filled(count / std::max<std::size_t>(frame, 1), slots.empty());
        // Slots 0, 1, 2, 4 leave slice 3 unmarked, and it is cleared below. With no slots every
        // slice counts as filled from the start.
        for (int slot : slots) filled[static_cast<std::size_t>(slot)] = true;
        for (std::size_t slice = 0; slice < filled.size(); ++slice)
          if (!filled[slice])
            std::fill_n(store.begin() + static_cast<std::ptrdiff_t>(slice * frame), frame, T{});
        Filler<T> filler(files, picked, slots, store, frame, shared);
        // Going by file gives each one a single reader; files without a picked image, such as
        // those of another echo, are skipped.
        for (std::size_t f = 0; f < files.size(); ++f)
          if (std::any_of(picked.begin(), picked.end(),
                          [&](const SeriesImage& i) { return i.file == int(f); }))
            filler.file(static_cast<int>(f));
      },
      voxels.stored);
  return voxels;
}

}  // namespace importer
