#include "NiftiReader.h"

#include <zlib.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>

namespace importer {
namespace {

constexpr int headerBytes = 348;

template <typename T>
T byteSwapped(T v) {
  auto bytes = std::bit_cast<std::array<unsigned char, sizeof(T)>>(v);
  std::reverse(bytes.begin(), bytes.end());
  return std::bit_cast<T>(bytes);
}

struct GzCloser {
  void operator()(gzFile f) const { gzclose(f); }
};
using GzHandle = std::unique_ptr<std::remove_pointer_t<gzFile>, GzCloser>;

// Reads up to `size` bytes; returns how many arrived.
std::size_t readSome(gzFile f, unsigned char* out, std::size_t size) {
  std::size_t done = 0;
  while (done < size) {
    unsigned chunk = static_cast<unsigned>(std::min<std::size_t>(size - done, 1u << 24));
    int got = gzread(f, out + done, chunk);
    if (got < 0) throw ImportError("read error (damaged gzip data?)");
    if (got == 0) break;
    done += static_cast<std::size_t>(got);
  }
  return done;
}

class Header {
 public:
  explicit Header(const std::array<unsigned char, headerBytes>& bytes) : bytes_(bytes) {
    std::int32_t size = i32(0);
    if (size != headerBytes) {
      swapped_ = true;
      size = i32(0);
    }
    if (size == 540 || byteSwapped(size) == 540) throw ImportError("NIfTI-2 files are not supported");
    if (size != headerBytes) throw ImportError("not a NIfTI-1 file");
    if (std::memcmp(&bytes_[344], "ni1\0", 4) == 0)
      throw ImportError("NIfTI header/image pairs (.hdr/.img) are not supported; use a single .nii file");
    if (std::memcmp(&bytes_[344], "n+1\0", 4) != 0) throw ImportError("not a NIfTI-1 file (bad magic)");
  }

  std::int16_t i16(int at) const { return swap(load<std::int16_t>(at)); }
  std::int32_t i32(int at) const { return swap(load<std::int32_t>(at)); }
  float f32(int at) const { return std::bit_cast<float>(swap(load<std::uint32_t>(at))); }
  bool swapped() const { return swapped_; }

 private:
  template <typename T>
  T load(int at) const {
    T v;
    std::memcpy(&v, &bytes_[at], sizeof v);
    return v;
  }
  template <typename T>
  T swap(T v) const {
    return swapped_ ? byteSwapped(v) : v;
  }
  const std::array<unsigned char, headerBytes>& bytes_;
  bool swapped_ = false;
};

int bytesPerVoxel(int datatype) {
  switch (datatype) {
    case 2:
    case 256:
      return 1;  // uint8, int8
    case 4:
    case 512:
      return 2;  // int16, uint16
    case 8:
    case 768:
    case 16:
      return 4;  // int32, uint32, float32
    case 64:
      return 8;  // float64
    default:
      throw ImportError("unsupported NIfTI data type " + std::to_string(datatype) +
                        " (supported: uint8, int8, int16, uint16, int32, uint32, float32, float64)");
  }
}

template <typename T>
double decode(const unsigned char* p, bool swapped) {
  using U = std::conditional_t<
      sizeof(T) == 1, std::uint8_t,
      std::conditional_t<sizeof(T) == 2, std::uint16_t,
                         std::conditional_t<sizeof(T) == 4, std::uint32_t, std::uint64_t>>>;
  U raw;
  std::memcpy(&raw, p, sizeof raw);
  if (swapped && sizeof raw > 1) raw = byteSwapped(raw);
  return static_cast<double>(std::bit_cast<T>(raw));
}

double voxelValue(int datatype, const unsigned char* p, bool swapped) {
  switch (datatype) {
    case 2:
      return decode<std::uint8_t>(p, swapped);
    case 256:
      return decode<std::int8_t>(p, swapped);
    case 4:
      return decode<std::int16_t>(p, swapped);
    case 512:
      return decode<std::uint16_t>(p, swapped);
    case 8:
      return decode<std::int32_t>(p, swapped);
    case 768:
      return decode<std::uint32_t>(p, swapped);
    case 16:
      return decode<float>(p, swapped);
    default:
      return decode<double>(p, swapped);
  }
}

using Matrix = std::array<std::array<double, 3>, 3>;

Matrix orientationMatrix(const Header& h) {
  float pixdim[4];
  for (int i = 0; i < 4; ++i) pixdim[i] = h.f32(76 + 4 * i);
  Matrix m{};
  if (h.i16(254) > 0) {
    for (int r = 0; r < 3; ++r)
      for (int c = 0; c < 3; ++c) m[r][c] = h.f32(280 + 16 * r + 4 * c);
  } else if (h.i16(252) > 0) {
    double b = h.f32(256), c = h.f32(260), d = h.f32(264);
    double a = std::sqrt(std::max(0.0, 1.0 - (b * b + c * c + d * d)));
    Matrix q{{{a * a + b * b - c * c - d * d, 2 * (b * c - a * d), 2 * (b * d + a * c)},
              {2 * (b * c + a * d), a * a + c * c - b * b - d * d, 2 * (c * d - a * b)},
              {2 * (b * d - a * c), 2 * (c * d + a * b), a * a + d * d - c * c - b * b}}};
    double qfac = pixdim[0] < 0 ? -1.0 : 1.0;
    for (int r = 0; r < 3; ++r)
      for (int k = 0; k < 3; ++k) m[r][k] = q[r][k] * std::fabs(pixdim[k + 1]) * (k == 2 ? qfac : 1.0);
  } else {
    for (int k = 0; k < 3; ++k) m[k][k] = std::fabs(pixdim[k + 1]);
  }
  return m;
}

// Each index axis goes to the patient axis it runs closest to, strongest pairing first.
void orient(Volume& v, const Matrix& m) {
  std::array<bool, 3> axisUsed{}, anatUsed{};
  for (int round = 0; round < 3; ++round) {
    int bestAxis = -1, bestAnat = -1;
    double best = -1;
    for (int k = 0; k < 3; ++k)
      for (int a = 0; a < 3; ++a)
        if (!axisUsed[k] && !anatUsed[a] && std::fabs(m[a][k]) > best) {
          best = std::fabs(m[a][k]);
          bestAxis = k;
          bestAnat = a;
        }
    axisUsed[bestAxis] = anatUsed[bestAnat] = true;
    v.axes[bestAxis] = {bestAnat, m[bestAnat][bestAxis] < 0 ? -1 : 1};
  }
  for (int k = 0; k < 3; ++k) {
    double norm = std::hypot(m[0][k], m[1][k], m[2][k]);
    v.voxelMm[k] = std::isfinite(norm) && norm > 0 ? norm : 1.0;
  }
}

}  // namespace

Volume readNifti(const std::string& path, int volumeIndex) {
  GzHandle file(gzopen(path.c_str(), "rb"));
  if (!file) throw ImportError("cannot open: " + std::string(std::strerror(errno)));
  std::array<unsigned char, headerBytes> bytes{};
  if (readSome(file.get(), bytes.data(), headerBytes) != headerBytes) throw ImportError("not a NIfTI-1 file");
  Header h(bytes);

  int rank = h.i16(40);
  if (rank < 1 || rank > 7) throw ImportError("bad NIfTI dimension count " + std::to_string(rank));
  Volume v;
  long long volumes = 1;
  for (int i = 1; i <= rank; ++i) {
    int d = h.i16(40 + 2 * i);
    if (d <= 0) throw ImportError("bad NIfTI dimension " + std::to_string(d));
    if (i <= 3)
      v.dims[i - 1] = d;
    else
      volumes *= d;
  }
  if (volumeIndex < 0 || volumeIndex >= volumes)
    throw ImportError("volume " + std::to_string(volumeIndex) + " out of range (the file has " +
                      std::to_string(volumes) + ", from 0)");
  int datatype = h.i16(70);
  std::size_t voxelBytes = bytesPerVoxel(datatype);
  std::size_t count = checkedVoxelCount(v.dims);
  double offset = h.f32(108);
  if (!(offset >= headerBytes) || offset > 1e9) throw ImportError("bad NIfTI data offset");
  orient(v, orientationMatrix(h));

  std::size_t skip = static_cast<std::size_t>(offset) - headerBytes + volumeIndex * count * voxelBytes;
  std::vector<unsigned char> scratch(1 << 16);
  while (skip > 0) {
    std::size_t step = std::min(skip, scratch.size());
    if (readSome(file.get(), scratch.data(), step) != step) throw ImportError("file is truncated");
    skip -= step;
  }
  // Grown as data arrives, so a header that lies about the size cannot make us allocate it all.
  std::vector<unsigned char> raw;
  std::size_t want = count * voxelBytes;
  while (raw.size() < want) {
    std::size_t at = raw.size(), step = std::min<std::size_t>(want - at, 1 << 24);
    raw.resize(at + step);
    if (readSome(file.get(), raw.data() + at, step) != step) throw ImportError("file is truncated");
  }

  float slope = h.f32(112), inter = h.f32(116);
  bool scaled = slope != 0 && std::isfinite(slope) && std::isfinite(inter);
  v.voxels.resize(count);
  for (std::size_t n = 0; n < count; ++n) {
    double x = voxelValue(datatype, &raw[n * voxelBytes], h.swapped());
    v.voxels[n] = static_cast<float>(scaled ? x * slope + inter : x);
  }
  return v;
}

}  // namespace importer
