// A JPEG 2000 frame decoded a band of rows at a time, one decoder going on from band to band or a
// fresh one, gives exactly the samples of the frame decoded whole: one tile or many, lossless or not.
#include <gtest/gtest.h>
#include <openjpeg.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "import/dicom/Jpeg2000.h"

namespace importer {
namespace {

constexpr int kColumns = 300, kRows = 200;

// Serves a whole codestream from memory, so read has no failure to report; at + n must not pass
// size().
class MemorySource : public CodestreamSource {
 public:
  explicit MemorySource(std::vector<unsigned char> bytes) : bytes_(std::move(bytes)) {}
  std::size_t size() const override { return bytes_.size(); }
  bool read(std::size_t at, unsigned char* out, std::size_t n) override {
    std::memcpy(out, bytes_.data() + at, n);
    return true;
  }

 private:
  std::vector<unsigned char> bytes_;
};

// What the encoder has written so far. The next write goes to at, which a seek can put before the
// end of bytes and a skip beyond it.
struct Sink {
  std::vector<unsigned char> bytes;
  std::size_t at = 0;
};

OPJ_SIZE_T writeSink(void* buffer, OPJ_SIZE_T count, void* user) {
  auto& s = *static_cast<Sink*>(user);
  // Grows only when the write passes the end: after a seek back the bytes are overwritten in
  // place, and a gap left by a skip is filled with zeros.
  if (s.bytes.size() < s.at + count) s.bytes.resize(s.at + count);
  std::memcpy(s.bytes.data() + s.at, buffer, count);
  s.at += count;
  return count;
}

OPJ_OFF_T skipSink(OPJ_OFF_T count, void* user) {
  static_cast<Sink*>(user)->at += static_cast<std::size_t>(count);
  return count;
}

OPJ_BOOL seekSink(OPJ_OFF_T to, void* user) {
  static_cast<Sink*>(user)->at = static_cast<std::size_t>(to);
  return OPJ_TRUE;
}

struct Encoding {
  const char* name;
  bool lossless;
  int tile;  // 0: the whole image one tile
};

// GoogleTest finds this through the argument's namespace and prints the encoding's name with it
// instead of dumping its bytes.
void PrintTo(const Encoding& e, std::ostream* os) {
  *os << e.name;
}

std::vector<std::int32_t> texture() {
  std::vector<std::int32_t> samples(kColumns * kRows);
  // The remainder keeps the samples within 12 bits: the last sum, 3887 + 1393 + 40 = 5320, becomes
  // 1224.
  for (int r = 0; r < kRows; ++r)
    for (int c = 0; c < kColumns; ++c) samples[r * kColumns + c] = (c * 13 + r * 7 + (c * r) % 97) % 4096;
  return samples;
}

std::vector<unsigned char> encode(const std::vector<std::int32_t>& samples, const Encoding& e) {
  opj_cparameters_t parameters;
  opj_set_default_encoder_parameters(&parameters);
  parameters.numresolution = 4;
  // One layer, at a rate of 6:1 or all there is (0).
  parameters.tcp_numlayers = 1;
  parameters.cp_disto_alloc = 1;
  parameters.tcp_rates[0] = e.lossless ? 0 : 6;
  parameters.irreversible = e.lossless ? 0 : 1;
  if (e.tile > 0) {
    parameters.tile_size_on = OPJ_TRUE;
    parameters.cp_tdx = parameters.cp_tdy = e.tile;
  }
  opj_image_cmptparm_t component{};
  component.dx = component.dy = 1;
  component.w = kColumns;
  component.h = kRows;
  component.prec = 12;
  opj_image_t* image = opj_image_create(1, &component, OPJ_CLRSPC_GRAY);
  image->x1 = kColumns;
  image->y1 = kRows;
  std::copy(samples.begin(), samples.end(), image->comps[0].data);
  opj_codec_t* codec = opj_create_compress(OPJ_CODEC_J2K);
  Sink sink;
  opj_stream_t* stream = opj_stream_create(1 << 16, OPJ_FALSE);
  // No free function is given, as the sink belongs to this function and outlives the stream.
  opj_stream_set_user_data(stream, &sink, nullptr);
  opj_stream_set_write_function(stream, writeSink);
  opj_stream_set_skip_function(stream, skipSink);
  opj_stream_set_seek_function(stream, seekSink);
  // The stages run in this order and stop at the first that fails; the objects are released either
  // way before the result is checked.
  bool encoded = opj_setup_encoder(codec, &parameters, image) && opj_start_compress(codec, image, stream) &&
                 opj_encode(codec, stream) && opj_end_compress(codec, stream);
  opj_stream_destroy(stream);
  opj_destroy_codec(codec);
  opj_image_destroy(image);
  EXPECT_TRUE(encoded);
  return sink.bytes;
}

std::vector<std::uint16_t> decode(MemorySource& source, int bandRows) {
  std::vector<std::uint16_t> out(kColumns * kRows);
  // bandRows changes only how many rows are decoded at a time; the buffer takes the whole frame,
  // two bytes a sample.
  PixelLayout layout = decodeJpeg2000Frame(source, kColumns, kRows, {16, 12, 11, false},
                                           reinterpret_cast<char*>(out.data()), bandRows);
  EXPECT_EQ(layout.bitsStored, 12);
  return out;
}

class Jpeg2000Bands : public ::testing::TestWithParam<Encoding> {};

TEST_P(Jpeg2000Bands, GiveTheSamplesOfTheWholeFrame) {
  const auto samples = texture();
  MemorySource source(encode(samples, GetParam()));
  const auto whole = decode(source, kRows);
  // Lossy samples need not match the texture, so for them only the bands are compared, with the
  // frame decoded in one band.
  if (GetParam().lossless) {
    EXPECT_TRUE(std::equal(whole.begin(), whole.end(), samples.begin()));
  }
  // 7 rows: 29 bands, more than one decoder goes through; 64: bands across tile edges.
  for (int rows : {1, 7, 64, 199}) EXPECT_EQ(decode(source, rows), whole) << rows << " rows a band";
}

// Tiles of 64 cut the 300 x 200 image into 5 x 4, tiles of 96 into 4 x 3, with smaller ones at the
// right and bottom edges.
INSTANTIATE_TEST_SUITE_P(Encodings, Jpeg2000Bands,
                         ::testing::Values(Encoding{"losslessOneTile", true, 0}, Encoding{"lossyOneTile", false, 0},
                                           Encoding{"losslessTiles", true, 64}, Encoding{"lossyTiles", false, 96}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace importer
