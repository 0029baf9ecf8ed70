#include <openjpeg.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <thread>

#include "import/dicom/Jpeg2000.h"

namespace importer {
namespace {

// The codestream as OpenJPEG reads it.
struct Source {
  CodestreamSource& bytes;
  std::size_t at = 0;
};

OPJ_SIZE_T readSource(void* buffer, OPJ_SIZE_T count, void* user) {
  auto& s = *static_cast<Source*>(user);
  std::size_t n = std::min<std::size_t>(count, s.bytes.size() - s.at);
  if (n == 0 || !s.bytes.read(s.at, static_cast<unsigned char*>(buffer), n)) return static_cast<OPJ_SIZE_T>(-1);
  s.at += n;
  return n;
}

OPJ_OFF_T skipSource(OPJ_OFF_T count, void* user) {
  auto& s = *static_cast<Source*>(user);
  auto n = std::clamp<OPJ_OFF_T>(count, -static_cast<OPJ_OFF_T>(s.at),
                                 static_cast<OPJ_OFF_T>(s.bytes.size() - s.at));
  s.at = static_cast<std::size_t>(static_cast<OPJ_OFF_T>(s.at) + n);
  return n;
}

OPJ_BOOL seekSource(OPJ_OFF_T to, void* user) {
  auto& s = *static_cast<Source*>(user);
  if (to < 0 || static_cast<std::size_t>(to) > s.bytes.size()) return OPJ_FALSE;
  s.at = static_cast<std::size_t>(to);
  return OPJ_TRUE;
}

struct Decoder {
  std::unique_ptr<opj_stream_t, decltype(&opj_stream_destroy)> stream{nullptr, opj_stream_destroy};
  std::unique_ptr<opj_codec_t, decltype(&opj_destroy_codec)> codec{nullptr, opj_destroy_codec};
  std::unique_ptr<opj_image_t, decltype(&opj_image_destroy)> image{nullptr, opj_image_destroy};
};

// Some writers wrap the codestream in a JP2 file.
bool jp2(CodestreamSource& bytes) {
  static constexpr unsigned char kSignature[] = {0, 0, 0, 0x0C, 'j', 'P', ' ', ' '};
  unsigned char start[sizeof kSignature];
  return bytes.size() >= sizeof kSignature && bytes.read(0, start, sizeof start) &&
         std::memcmp(start, kSignature, sizeof kSignature) == 0;
}

void open(Decoder& d, Source& source) {
  d.stream.reset(opj_stream_create(OPJ_J2K_STREAM_CHUNK_SIZE, OPJ_TRUE));
  opj_stream_set_user_data(d.stream.get(), &source, nullptr);
  opj_stream_set_user_data_length(d.stream.get(), source.bytes.size());
  opj_stream_set_read_function(d.stream.get(), readSource);
  opj_stream_set_skip_function(d.stream.get(), skipSource);
  opj_stream_set_seek_function(d.stream.get(), seekSource);
  d.codec.reset(opj_create_decompress(jp2(source.bytes) ? OPJ_CODEC_JP2 : OPJ_CODEC_J2K));
  opj_codec_set_threads(d.codec.get(), static_cast<int>(std::max(1u, std::thread::hardware_concurrency())));
  opj_dparameters_t parameters;
  opj_set_default_decoder_parameters(&parameters);
  opj_image_t* image = nullptr;
  bool read =
      opj_setup_decoder(d.codec.get(), &parameters) && opj_read_header(d.stream.get(), d.codec.get(), &image);
  d.image.reset(image);
  if (!read) throw ImportError("JPEG 2000 pixel data cannot be read");
}

// The decoded band of the one component, into samples bitsAllocated wide.
void copyBand(const opj_image_comp_t& comp, int bitsAllocated, char* out) {
  std::size_t count = static_cast<std::size_t>(comp.w) * comp.h;
  std::size_t width = static_cast<std::size_t>(bitsAllocated / 8);
  for (std::size_t n = 0; n < count; ++n) {
    auto bits = static_cast<std::uint32_t>(comp.data[n]);
    std::memcpy(out + n * width, &bits, width);  // the low bytes, little-endian
  }
}


// The decoder at the codestream's main header, checked against the image's description.
void start(Decoder& d, Source& source, int columns, int rows, int bitsAllocated) {
  source.at = 0;
  d = Decoder{};
  open(d, source);
  const opj_image_t& image = *d.image;
  if (image.numcomps != 1 || image.x1 - image.x0 != static_cast<OPJ_UINT32>(columns) ||
      image.y1 - image.y0 != static_cast<OPJ_UINT32>(rows) || image.comps[0].prec < 1 ||
      static_cast<int>(image.comps[0].prec) > bitsAllocated)
    throw ImportError("JPEG 2000 pixel data does not match the image's pixel description");
}

}  // namespace

PixelLayout decodeJpeg2000Frame(CodestreamSource& codestream, int columns, int rows,
                                const PixelLayout& header, char* out, int bandRows) {
  int bitsAllocated = header.bitsAllocated;
  int precision = 0;
  // A band of rows at a time, so that the decoder's 32-bit copy of the samples stays small. A
  // decoder goes on from band to band where it can (an image of one tile), keeping the codestream
  // it has read, for up to kBandsADecoder bands: what it keeps of the bands before grows with them.
  constexpr int kBandsADecoder = 16;
  int band = bandRows > 0 ? bandRows : std::max(1, (1 << 17) / columns);
  Source source{codestream};
  Decoder d;
  start(d, source, columns, rows, bitsAllocated);
  const auto x0 = static_cast<OPJ_INT32>(d.image->x0), y0 = static_cast<OPJ_INT32>(d.image->y0),
             x1 = static_cast<OPJ_INT32>(d.image->x1);
  for (int first = 0, n = 0; first < rows; first += band, ++n) {
    int last = std::min(rows, first + band);
    if (n > 0 && n % kBandsADecoder == 0) start(d, source, columns, rows, bitsAllocated);
    bool area = opj_set_decode_area(d.codec.get(), d.image.get(), x0, y0 + first, x1, y0 + last);
    if (!area && n % kBandsADecoder != 0) {
      start(d, source, columns, rows, bitsAllocated);
      area = opj_set_decode_area(d.codec.get(), d.image.get(), x0, y0 + first, x1, y0 + last);
    }
    const opj_image_comp_t& decoded = d.image->comps[0];
    if (!area || !opj_decode(d.codec.get(), d.stream.get(), d.image.get()) || decoded.data == nullptr ||
        decoded.w != static_cast<OPJ_UINT32>(columns) || decoded.h != static_cast<OPJ_UINT32>(last - first))
      throw ImportError("JPEG 2000 pixel data cannot be decoded");
    copyBand(decoded, bitsAllocated, out + static_cast<std::size_t>(first) * columns * (bitsAllocated / 8));
    precision = static_cast<int>(decoded.prec);
  }
  // The codestream's precision; the sign as the header has it, since encoders are known to leave
  // their signed samples marked unsigned.
  return {bitsAllocated, precision, precision - 1, header.isSigned};
}

}  // namespace importer
