#include "NiftiReader.h"

#include <zlib.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <limits>
#include <memory>
#include <optional>

#include "NiftiHeader.h"

namespace importer {
namespace {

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

GzHandle open(const std::string& path) {
  GzHandle file(gzopen(path.c_str(), "rb"));
  if (!file) throw ImportError("cannot open " + path + ": " + std::strerror(errno));
  return file;
}

NiftiHeader readHeader(gzFile file) {
  std::vector<unsigned char> bytes(4);
  if (readSome(file, bytes.data(), 4) != 4) throw ImportError("not a NIfTI or Analyze file");
  std::size_t size = announcedHeaderBytes(bytes.data());
  if (size == 0) throw ImportError("not a NIfTI or Analyze file");
  bytes.resize(size);
  if (readSome(file, bytes.data() + 4, size - 4) != size - 4) throw ImportError("header is truncated");
  return parseNiftiHeader(bytes);
}

// The file beside `path` with the other extension, in either letter case, gzip-compressed or not.
std::optional<std::string> partner(const std::string& path, const std::string& from, const std::string& to) {
  std::string lower = path;
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  bool gz = lower.ends_with(".gz");
  std::string stem = path.substr(0, path.size() - (gz ? 3 : 0));
  if (!std::string_view(lower).substr(0, stem.size()).ends_with(from)) return std::nullopt;
  bool capitals = std::isupper(static_cast<unsigned char>(stem.back()));
  stem.resize(stem.size() - from.size());
  std::string upper = to;
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  for (const std::string& ext : capitals ? std::vector{upper, to} : std::vector{to, upper})
    for (const char* suffix : {"", ".gz", ".GZ"}) {
      std::error_code error;
      if (std::filesystem::is_regular_file(stem + ext + suffix, error)) return stem + ext + suffix;
    }
  return std::nullopt;
}

void skipBytes(gzFile file, std::size_t skip) {
  std::vector<unsigned char> scratch(1 << 16);
  while (skip > 0) {
    std::size_t step = std::min(skip, scratch.size());
    if (readSome(file, scratch.data(), step) != step) throw ImportError("file is truncated");
    skip -= step;
  }
}

// Grown as data arrives, so a header that lies about the size cannot make us allocate it all.
std::vector<unsigned char> readBytes(gzFile file, std::size_t want) {
  std::vector<unsigned char> raw;
  while (raw.size() < want) {
    std::size_t at = raw.size(), step = std::min<std::size_t>(want - at, 1 << 24);
    raw.resize(at + step);
    if (readSome(file, raw.data() + at, step) != step) throw ImportError("file is truncated");
  }
  return raw;
}

}  // namespace

std::optional<std::string> headerBesideImage(const std::string& path) {
  return partner(path, ".img", ".hdr");
}

Volume readNifti(const std::string& path, int volumeIndex) {
  GzHandle file = open(path);
  NiftiHeader h = readHeader(file.get());
  std::size_t headerBytes = h.kind == HeaderKind::nifti2 ? nifti2HeaderBytes : nifti1HeaderBytes;
  int rank = static_cast<int>(h.dim[0]);
  if (rank < 1 || rank > 7) throw ImportError("bad NIfTI dimension count " + std::to_string(rank));
  Volume v;
  long long volumes = 1;
  for (int i = 1; i <= rank; ++i) {
    std::int64_t d = h.dim[i];
    if (d <= 0 || d > std::numeric_limits<int>::max())
      throw ImportError("bad NIfTI dimension " + std::to_string(d));
    if (i <= 3)
      v.dims[i - 1] = static_cast<int>(d);
    else if ((volumes *= d) > std::numeric_limits<int>::max())
      throw ImportError("bad NIfTI dimension " + std::to_string(d));
  }
  if (volumeIndex < 0 || volumeIndex >= volumes)
    throw ImportError("volume " + std::to_string(volumeIndex) + " out of range (the file has " +
                      std::to_string(volumes) + ", from 0)");
  std::size_t voxelBytes = bytesPerVoxel(h.datatype);
  std::size_t count = checkedVoxelCount(v.dims);
  double firstByte = h.separateData ? 0 : static_cast<double>(headerBytes);
  if (!(h.voxOffset >= firstByte) || h.voxOffset > 1e9) throw ImportError("bad NIfTI data offset");
  orient(v, orientationMatrix(h));

  if (h.separateData) {
    std::optional<std::string> image = partner(path, ".hdr", ".img");
    if (!image) throw ImportError("no .img file beside the header");
    file = open(*image);
    headerBytes = 0;
  }
  skipBytes(file.get(),
            static_cast<std::size_t>(h.voxOffset) - headerBytes + volumeIndex * count * voxelBytes);
  std::vector<unsigned char> raw = readBytes(file.get(), count * voxelBytes);

  bool scaled = h.slope != 0 && std::isfinite(h.slope) && std::isfinite(h.inter);
  v.voxels.resize(count);
  for (std::size_t n = 0; n < count; ++n) {
    double x = voxelValue(h.datatype, &raw[n * voxelBytes], h.swapped);
    v.voxels[n] = static_cast<float>(scaled ? x * h.slope + h.inter : x);
  }
  return v;
}

}  // namespace importer
