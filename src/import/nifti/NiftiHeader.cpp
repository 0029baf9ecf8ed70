/*
 * Decodes the raw bytes of a NIfTI-1, NIfTI-2 or Analyze header into one NiftiHeader and derives
 * the index-to-patient matrix from it. The caller first asks announcedHeaderBytes how much to
 * read, then hands exactly that many bytes to parseNiftiHeader, which works out the byte order and
 * picks the layout by length. Fields applies that byte order to the numbers, so the layout readers
 * deal in offsets alone.
 */
#include "import/nifti/NiftiHeader.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "volume/Volume.h"

namespace importer {
namespace {

// Keeps a reference to the bytes, which must outlive it, and checks no bounds: offsets have to lie
// within the header's length.
class Fields {
 public:
  Fields(const std::vector<unsigned char>& bytes, bool swapped) : bytes_(bytes), swapped_(swapped) {}
  template <typename T>
  T get(std::size_t at) const {
    T v;
    std::memcpy(&v, &bytes_[at], sizeof v);
    return swapped_ ? byteSwapped(v) : v;
  }
  double f32(std::size_t at) const { return shared::bitCast<float>(get<std::uint32_t>(at)); }
  double f64(std::size_t at) const { return shared::bitCast<double>(get<std::uint64_t>(at)); }
  bool magic(std::size_t at, const char* text, std::size_t size) const {
    return std::memcmp(&bytes_[at], text, size) == 0;
  }

 private:
  const std::vector<unsigned char>& bytes_;
  bool swapped_;
};

void readNifti1(const Fields& f, NiftiHeader& h) {
  if (f.magic(344, "n+1\0", 4))
    h.kind = HeaderKind::Nifti1;
  else if (f.magic(344, "ni1\0", 4))
    h.kind = HeaderKind::Nifti1, h.separateData = true;
  else
    h.kind = HeaderKind::Analyze, h.separateData = true;
  for (int i = 0; i < 8; ++i) h.dim[i] = f.get<std::int16_t>(40 + 2 * i);
  h.datatype = f.get<std::int16_t>(70);
  for (int i = 0; i < 8; ++i) h.pixdim[i] = f.f32(76 + 4 * i);
  h.voxOffset = f.f32(108);
  h.slope = f.f32(112);
  h.inter = f.f32(116);
  // The orientation codes stay 0 for Analyze, which sends orientationMatrix to the voxel sizes.
  if (h.kind == HeaderKind::Analyze) return;
  h.calMax = f.f32(124);
  h.calMin = f.f32(128);
  h.qformCode = f.get<std::int16_t>(252);
  h.sformCode = f.get<std::int16_t>(254);
  for (int i = 0; i < 3; ++i) h.quaternion[i] = f.f32(256 + 4 * i);
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 4; ++c) h.srow[r][c] = f.f32(280 + 16 * r + 4 * c);
}

void readNifti2(const Fields& f, NiftiHeader& h) {
  h.kind = HeaderKind::Nifti2;
  static constexpr char kTail[] = "\0\r\n\032\n";
  if (f.magic(4, "ni2", 3) && f.magic(7, kTail, 5))
    h.separateData = true;
  else if (!f.magic(4, "n+2", 3) || !f.magic(7, kTail, 5))
    throw ImportError("not a NIfTI-2 file (bad magic)");
  h.datatype = f.get<std::int16_t>(12);
  for (int i = 0; i < 8; ++i) h.dim[i] = f.get<std::int64_t>(16 + 8 * i);
  for (int i = 0; i < 8; ++i) h.pixdim[i] = f.f64(104 + 8 * i);
  h.voxOffset = static_cast<double>(f.get<std::int64_t>(168));
  h.slope = f.f64(176);
  h.inter = f.f64(184);
  h.calMax = f.f64(192);
  h.calMin = f.f64(200);
  h.qformCode = f.get<std::int32_t>(344);
  h.sformCode = f.get<std::int32_t>(348);
  for (int i = 0; i < 3; ++i) h.quaternion[i] = f.f64(352 + 8 * i);
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 4; ++c) h.srow[r][c] = f.f64(400 + 32 * r + 8 * c);
}

Matrix quaternionMatrix(const NiftiHeader& h) {
  double b = h.quaternion[0], c = h.quaternion[1], d = h.quaternion[2];
  // The file stores b, c and d; a follows from the unit length. Rounding can push the sum of
  // squares just above 1, and the clamp keeps the root from turning into NaN. With b = c = 0 and d
  // = 1, a is 0 and the matrix is diag(-1, -1, 1), a half turn about z.
  double a = std::sqrt(std::max(0.0, 1.0 - (b * b + c * c + d * d)));
  Matrix q{{{a * a + b * b - c * c - d * d, 2 * (b * c - a * d), 2 * (b * d + a * c)},
            {2 * (b * c + a * d), a * a + c * c - b * b - d * d, 2 * (c * d - a * b)},
            {2 * (b * d - a * c), 2 * (c * d + a * b), a * a + d * d - c * c - b * b}}};
  // A negative pixdim[0] flips the third axis; the signs of the voxel sizes themselves are
  // dropped.
  double qfac = h.pixdim[0] < 0 ? -1.0 : 1.0;
  Matrix m{};
  for (int r = 0; r < 3; ++r)
    for (int k = 0; k < 3; ++k) m[r][k] = q[r][k] * std::fabs(h.pixdim[k + 1]) * (k == 2 ? qfac : 1.0);
  return m;
}

}  // namespace

std::size_t announcedHeaderBytes(const unsigned char* b) {
  // Put together by shifts, so the host's order plays no part: 348 arrives as 5C 01 00 00, or as
  // 00 00 01 5C, which matches after the swap.
  std::uint32_t little = b[0] | b[1] << 8 | b[2] << 16 | static_cast<std::uint32_t>(b[3]) << 24;
  for (std::size_t size : {kNifti1HeaderBytes, kNifti2HeaderBytes})
    if (little == size || byteSwapped(little) == size) return size;
  return 0;
}

NiftiHeader parseNiftiHeader(const std::vector<unsigned char>& bytes) {
  NiftiHeader h;
  // The first field holds the header's own length, so if the host reads a number other than
  // bytes.size(), the file is in the other byte order.
  h.swapped = Fields(bytes, false).get<std::int32_t>(0) != static_cast<std::int32_t>(bytes.size());
  Fields f(bytes, h.swapped);
  if (bytes.size() == kNifti2HeaderBytes)
    readNifti2(f, h);
  else
    readNifti1(f, h);
  return h;
}

// A form holding a non-finite number counts as absent.
Matrix orientationMatrix(const NiftiHeader& h) {
  auto finite = [](const Matrix& m) {
    return std::all_of(m.begin(), m.end(), [](const auto& row) {
      return std::all_of(row.begin(), row.end(), [](double x) { return std::isfinite(x); });
    });
  };
  Matrix m{};
  if (h.sformCode > 0) {
    for (int r = 0; r < 3; ++r)
      for (int c = 0; c < 3; ++c) m[r][c] = h.srow[r][c];
    if (finite(m)) return m;
  }
  if (h.qformCode > 0 && finite(m = quaternionMatrix(h))) return m;
  // A rejected sform or qform may have left numbers in m, and only the diagonal is written below.
  m = {};
  for (int k = 0; k < 3; ++k) m[k][k] = std::isfinite(h.pixdim[k + 1]) ? std::fabs(h.pixdim[k + 1]) : 1.0;
  if (h.kind == HeaderKind::Analyze) m[0][0] = -m[0][0];
  return m;
}

}  // namespace importer
