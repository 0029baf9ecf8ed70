#include "export/nifti/NiftiWriter.h"

#include <nifti1.h>
#include <zlib.h>

#include <algorithm>
#include <bit>
#include <cstring>

#include "pairs/Picture.h"

namespace exporter {
namespace {

static_assert(sizeof(nifti_1_header) == 348);
constexpr int kDataOffset = 352;  // the header and the four bytes that say "no extensions"

using pairs::kPictureColumns;
using pairs::kPictureRows;

// Index i runs to -x and j to -y; as a quaternion that is a half turn about z.
void setOrientation(nifti_1_header& h, Spacing s) {
  float x0 = static_cast<float>((kPictureColumns - 1) / 2.0 * s.pixelMm);
  float y0 = static_cast<float>((kPictureRows - 1) / 2.0 * s.pixelMm);
  auto pixel = static_cast<float>(s.pixelMm), slice = static_cast<float>(s.sliceMm);
  h.qform_code = h.sform_code = NIFTI_XFORM_SCANNER_ANAT;
  h.pixdim[0] = 1;  // qfac
  h.quatern_d = 1;
  h.qoffset_x = x0;
  h.qoffset_y = y0;
  const float rows[3][4] = {{-pixel, 0, 0, x0}, {0, -pixel, 0, y0}, {0, 0, slice, 0}};
  std::memcpy(h.srow_x, rows[0], sizeof h.srow_x);
  std::memcpy(h.srow_y, rows[1], sizeof h.srow_y);
  std::memcpy(h.srow_z, rows[2], sizeof h.srow_z);
}

nifti_1_header header(int slices, int rows, Spacing s, const std::string& description) {
  nifti_1_header h{};
  h.sizeof_hdr = sizeof h;
  h.dim[0] = 3;
  h.dim[1] = kPictureColumns;
  h.dim[2] = static_cast<short>(rows);
  h.dim[3] = static_cast<short>(slices);
  for (int i = 4; i < 8; ++i) h.dim[i] = 1;
  h.datatype = DT_INT16;
  h.bitpix = 16;
  h.pixdim[1] = h.pixdim[2] = static_cast<float>(s.pixelMm);
  h.pixdim[3] = static_cast<float>(s.sliceMm);
  h.vox_offset = kDataOffset;
  h.xyzt_units = NIFTI_UNITS_MM;
  // The window the viewer starts with (level 1500, width 2000), for tools that honour it.
  h.cal_min = 500;
  h.cal_max = 2500;
  std::strncpy(h.descrip, description.c_str(), sizeof h.descrip - 1);
  setOrientation(h, s);
  std::memcpy(h.magic, "n+1", 4);
  return h;
}

}  // namespace

void writeNifti(const std::vector<pairs::Picture>& slices, Spacing spacing, const std::string& description,
                const ByteSink& sink) {
  // A slice with undrawn samples makes every slice as tall as a pair's stored rows.
  bool stored =
      std::any_of(slices.begin(), slices.end(), [](const pairs::Picture& p) { return !p.undrawn.empty(); });
  nifti_1_header h = header(static_cast<int>(slices.size()), stored ? pairs::kStoredRows : kPictureRows,
                            spacing, description);
  unsigned char start[kDataOffset] = {};
  std::memcpy(start, &h, sizeof h);
  sink(start, sizeof start);
  // Samples little-endian, as the header itself is on this machine.
  static_assert(std::endian::native == std::endian::little);
  for (const pairs::Picture& p : slices) {
    auto put = [&](const std::vector<std::int16_t>& samples) {
      sink(reinterpret_cast<const unsigned char*>(samples.data()), samples.size() * sizeof(std::int16_t));
    };
    put(p.samples);
    if (stored) put(p.undrawn.empty() ? p.defaultUndrawn() : p.undrawn);
  }
}

GzipSink::GzipSink(ByteSink out) : out_(std::move(out)), z_(std::make_unique<z_stream>()) {
  // 15 window bits plus 16: a gzip wrapper, as gzip itself writes.
  if (deflateInit2(z_.get(), Z_DEFAULT_COMPRESSION, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY) != Z_OK)
    throw pairs::PairError("cannot start gzip compression");
}

GzipSink::~GzipSink() {
  deflateEnd(z_.get());
}

void GzipSink::deflateSome(int flush) {
  int status;
  do {
    unsigned char buffer[1 << 16];
    z_->next_out = buffer;
    z_->avail_out = sizeof buffer;
    status = deflate(z_.get(), flush);
    if (status == Z_STREAM_ERROR) throw pairs::PairError("gzip compression failed");
    if (z_->avail_out != sizeof buffer) out_(buffer, sizeof buffer - z_->avail_out);
  } while (z_->avail_out == 0 || (flush == Z_FINISH && status != Z_STREAM_END));
}

void GzipSink::write(const unsigned char* bytes, std::size_t count) {
  while (count > 0) {
    auto chunk = static_cast<uInt>(std::min<std::size_t>(count, 1 << 20));
    z_->next_in = const_cast<Bytef*>(bytes);
    z_->avail_in = chunk;
    deflateSome(Z_NO_FLUSH);
    bytes += chunk;
    count -= chunk;
  }
}

void GzipSink::finish() {
  if (finished_) return;
  z_->next_in = nullptr;
  z_->avail_in = 0;
  deflateSome(Z_FINISH);
  finished_ = true;
}

}  // namespace exporter
