#include <openjpeg.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <thread>

#include "import/dicom/Jpeg2000.h"

namespace importer {
namespace {

// The codestream in memory as OpenJPEG reads it.
struct Source {
  const Codestream& bytes;
  std::size_t at = 0;
};

OPJ_SIZE_T readSource(void* buffer, OPJ_SIZE_T count, void* user) {
  auto& s = *static_cast<Source*>(user);
  std::size_t n = std::min<std::size_t>(count, s.bytes.size() - s.at);
  if (n == 0) return static_cast<OPJ_SIZE_T>(-1);
  std::memcpy(buffer, s.bytes.data() + s.at, n);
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
bool jp2(const Codestream& bytes) {
  static constexpr unsigned char kSignature[] = {0, 0, 0, 0x0C, 'j', 'P', ' ', ' '};
  return bytes.size() >= sizeof kSignature && std::memcmp(bytes.data(), kSignature, sizeof kSignature) == 0;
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

}  // namespace

PixelLayout decodeJpeg2000Frame(const Codestream& codestream, int columns, int rows,
                                const PixelLayout& header, char* out) {
  int bitsAllocated = header.bitsAllocated;
  int precision = 0;
  // A band of rows at a time, each from a fresh decoder (OpenJPEG cannot always go on to another
  // area), so that its 32-bit copy of the samples stays small.
  int band = std::max(1, (1 << 20) / columns);
  for (int first = 0; first < rows; first += band) {
    int last = std::min(rows, first + band);
    Source source{codestream};
    Decoder d;
    open(d, source);
    opj_image_t& image = *d.image;
    if (image.numcomps != 1 || image.x1 - image.x0 != static_cast<OPJ_UINT32>(columns) ||
        image.y1 - image.y0 != static_cast<OPJ_UINT32>(rows) || image.comps[0].prec < 1 ||
        static_cast<int>(image.comps[0].prec) > bitsAllocated)
      throw ImportError("JPEG 2000 pixel data does not match the image's pixel description");
    if (!opj_set_decode_area(d.codec.get(), &image, static_cast<OPJ_INT32>(image.x0),
                             static_cast<OPJ_INT32>(image.y0) + first, static_cast<OPJ_INT32>(image.x1),
                             static_cast<OPJ_INT32>(image.y0) + last) ||
        !opj_decode(d.codec.get(), d.stream.get(), &image) || image.comps[0].data == nullptr ||
        image.comps[0].w != static_cast<OPJ_UINT32>(columns) ||
        image.comps[0].h != static_cast<OPJ_UINT32>(last - first))
      throw ImportError("JPEG 2000 pixel data cannot be decoded");
    copyBand(image.comps[0], bitsAllocated,
             out + static_cast<std::size_t>(first) * columns * (bitsAllocated / 8));
    precision = static_cast<int>(image.comps[0].prec);
  }
  // The codestream's precision; the sign as the header has it, since encoders are known to leave
  // their signed samples marked unsigned.
  return {bitsAllocated, precision, precision - 1, header.isSigned};
}

}  // namespace importer
