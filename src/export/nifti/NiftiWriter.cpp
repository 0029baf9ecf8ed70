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

std::vector<unsigned char> niftiFile(const std::vector<pairs::Picture>& slices, Spacing spacing,
                                     const std::string& description) {
  // A slice with undrawn samples makes every slice as tall as a pair's stored rows.
  bool stored =
      std::any_of(slices.begin(), slices.end(), [](const pairs::Picture& p) { return !p.undrawn.empty(); });
  nifti_1_header h = header(static_cast<int>(slices.size()), stored ? pairs::kStoredRows : kPictureRows,
                            spacing, description);
  std::vector<unsigned char> file(kDataOffset, 0);
  std::memcpy(file.data(), &h, sizeof h);
  // Samples little-endian, as the header itself is on this machine.
  static_assert(std::endian::native == std::endian::little);
  for (const pairs::Picture& p : slices) {
    std::vector<std::int16_t> samples = p.samples;
    if (stored) {
      std::vector<std::int16_t> undrawn = p.undrawn.empty() ? p.defaultUndrawn() : p.undrawn;
      samples.insert(samples.end(), undrawn.begin(), undrawn.end());
    }
    const auto* bytes = reinterpret_cast<const unsigned char*>(samples.data());
    file.insert(file.end(), bytes, bytes + samples.size() * sizeof(std::int16_t));
  }
  return file;
}

std::vector<unsigned char> gzipped(const std::vector<unsigned char>& bytes) {
  z_stream z{};
  // 15 window bits plus 16: a gzip wrapper, as gzip itself writes.
  if (deflateInit2(&z, Z_DEFAULT_COMPRESSION, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY) != Z_OK)
    throw pairs::PairError("cannot start gzip compression");
  std::vector<unsigned char> out;
  std::size_t read = 0;
  int status = Z_OK;
  while (status == Z_OK) {
    std::size_t chunk = std::min<std::size_t>(bytes.size() - read, 1 << 20);
    z.next_in = const_cast<Bytef*>(bytes.data() + read);
    z.avail_in = static_cast<uInt>(chunk);
    read += chunk;
    do {
      unsigned char buffer[1 << 16];
      z.next_out = buffer;
      z.avail_out = sizeof buffer;
      status = deflate(&z, read == bytes.size() ? Z_FINISH : Z_NO_FLUSH);
      out.insert(out.end(), buffer, buffer + (sizeof buffer - z.avail_out));
    } while (z.avail_out == 0 && status == Z_OK);
  }
  deflateEnd(&z);
  if (status != Z_STREAM_END) throw pairs::PairError("gzip compression failed");
  return out;
}

}  // namespace exporter
