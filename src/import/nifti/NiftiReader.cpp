/*
 * Loads one volume of a NIfTI or Analyze file, finding the .img beside the header when the voxels
 * are kept apart. readNifti parses the header, turns the volume and component asked for into one
 * index over all volumes, and checks sizes and offset before it touches the voxels. It then skips
 * forward in the stream and reads the samples as stored, with the scaling noted beside them. The
 * byte order found in the header is applied to the voxels too, also when they come from the second
 * file.
 */
#include "import/nifti/NiftiReader.h"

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

#include "import/GzFile.h"
#include "import/nifti/NiftiHeader.h"

namespace importer {
namespace {

// Refusing unknown codes here lets readVoxels treat its default case as float64, so a type added
// to one switch must be added to the other.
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

// Reads straight into the voxel store and swaps there, sample by sample; a short read throws,
// whatever part arrived.
template <typename T>
void readTyped(GzFile* file, bool swapped, std::size_t count, Voxels& out) {
  Samples<T>& data = out.store<T>(count);
  std::size_t bytes = count * sizeof(T);
  if (readSome(file, reinterpret_cast<unsigned char*>(data.data()), bytes) != bytes)
    throw ImportError("file is truncated");
  if constexpr (sizeof(T) > 1)
    if (swapped)
      for (T& x : data) x = byteSwapped(x);
}

void readVoxels(GzFile* file, const NiftiHeader& h, std::size_t count, Voxels& out) {
  switch (h.datatype) {
    case 2:
      return readTyped<std::uint8_t>(file, h.swapped, count, out);
    case 256:
      return readTyped<std::int8_t>(file, h.swapped, count, out);
    case 4:
      return readTyped<std::int16_t>(file, h.swapped, count, out);
    case 512:
      return readTyped<std::uint16_t>(file, h.swapped, count, out);
    case 8:
      return readTyped<std::int32_t>(file, h.swapped, count, out);
    case 768:
      return readTyped<std::uint32_t>(file, h.swapped, count, out);
    case 16:
      return readTyped<float>(file, h.swapped, count, out);
    default:
      return readTyped<double>(file, h.swapped, count, out);
  }
}

// Reads four bytes to learn the length, then the rest, so the stream is left just past the header;
// readNifti counts on that when it skips to the voxels.
NiftiHeader readHeader(GzFile* file) {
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
  // Compared in lower case, while the stem keeps the letters it had. Past this test the stem is
  // not empty, so back() below is valid.
  if (!std::string_view(lower).substr(0, stem.size()).ends_with(from)) return std::nullopt;
  bool capitals = std::isupper(static_cast<unsigned char>(stem.back()));
  stem.resize(stem.size() - from.size());
  std::string upper = to;
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  // The case of the extension's last letter decides what is tried first: SCAN.HDR.gz looks for
  // SCAN.IMG, SCAN.IMG.gz and SCAN.IMG.GZ, then for the same with .img.
  for (const std::string& ext : capitals ? std::vector{upper, to} : std::vector{to, upper})
    for (const char* suffix : {"", ".gz", ".GZ"}) {
      std::error_code error;
      if (std::filesystem::is_regular_file(stem + ext + suffix, error)) return stem + ext + suffix;
    }
  return std::nullopt;
}

}  // namespace

std::optional<std::string> headerBesideImage(const std::string& path) {
  return partner(path, ".img", ".hdr");
}

Volume readNifti(const std::string& path, int volumeIndex, std::optional<int> component) {
  GzHandle file = openGz(path);
  NiftiHeader h = readHeader(file.get());
  std::size_t headerBytes = h.kind == HeaderKind::Nifti2 ? kNifti2HeaderBytes : kNifti1HeaderBytes;
  int rank = static_cast<int>(h.dim[0]);
  if (rank < 1 || rank > 7) throw ImportError("bad NIfTI dimension count " + std::to_string(rank));
  Volume v;
  long long volumes = 1;
  for (int i = 1; i <= rank; ++i) {
    std::int64_t d = h.dim[i];
    if (d <= 0 || d > std::numeric_limits<int>::max())
      throw ImportError("bad NIfTI dimension " + std::to_string(d));
    // Both factors are at most the int maximum, so the product fits a long long and can be tested
    // after multiplying.
    if (i <= 3)
      v.dims[i - 1] = static_cast<int>(d);
    else if ((volumes *= d) > std::numeric_limits<int>::max())
      throw ImportError("bad NIfTI dimension " + std::to_string(d));
  }
  // Volumes are dim[4] time points of each of the dim[5] components, then any further dimensions.
  long long times = rank >= 4 ? h.dim[4] : 1, components = rank >= 5 ? h.dim[5] : 1;
  // The time point within a component becomes an index over all volumes: with 10 times, component
  // 2 and volume 4 give 2 * 10 + 4 = 24.
  if (component) {
    if (*component < 0 || *component >= components)
      throw ImportError("component " + std::to_string(*component) + " out of range (the file has " +
                        std::to_string(components) + ", from 0)");
    if (volumeIndex >= times)
      throw ImportError("volume " + std::to_string(volumeIndex) + " out of range (the file has " +
                        std::to_string(times) + " of each component, from 0)");
    volumeIndex += static_cast<int>(*component * times);
  }
  if (volumeIndex < 0 || volumeIndex >= volumes)
    throw ImportError("volume " + std::to_string(volumeIndex) + " out of range (the file has " +
                      std::to_string(volumes) + ", from 0)");
  if (components > 1 && !component)
    v.notes.push_back("component " + std::to_string(volumeIndex / times) + " of " +
                      std::to_string(components) + " taken (0 to " + std::to_string(components - 1) +
                      "; --component N for another)");
  std::size_t voxelBytes = bytesPerVoxel(h.datatype);
  std::size_t count = checkedVoxelCount(v.dims);
  double firstByte = h.separateData ? 0 : static_cast<double>(headerBytes);
  // Written as a negated >= so that NaN is refused too. The bounds also keep the later cast to an
  // unsigned integer valid and before - headerBytes from wrapping.
  if (!(h.voxOffset >= firstByte) || h.voxOffset > 1e9) throw ImportError("bad NIfTI data offset");
  orient(v, orientationMatrix(h));

  std::string dataPath = path;
  if (h.separateData) {
    std::optional<std::string> image = partner(path, ".hdr", ".img");
    if (!image) throw ImportError("no .img file beside the header");
    dataPath = *image;
    file = openGz(dataPath);
    // The image is a fresh stream at its byte 0, with no header read from it.
    headerBytes = 0;
  }
  std::uint64_t volumeBytes = count * voxelBytes, before = static_cast<std::uint64_t>(h.voxOffset);
  checkFileHolds(dataPath, file.get(), before + (volumeIndex + 1) * volumeBytes);
  checkMemoryFor(volumeBytes, v.dims);
  // In a one-file NIfTI-1 with offset 352, 348 bytes are already read, so volume 0 skips 4 and
  // volume 2 skips 4 plus two volumes.
  skipBytes(file.get(), before - headerBytes + volumeIndex * volumeBytes);
  readVoxels(file.get(), h, count, v.voxels);
  // Slope 0 stands for no scaling, so the slope and inter of the voxels are then left as they
  // were.
  if (h.slope != 0 && std::isfinite(h.slope) && std::isfinite(h.inter)) {
    v.voxels.slope = h.slope;
    v.voxels.inter = h.inter;
  }
  // A range that is equal, reversed or not finite sets no window.
  if (std::isfinite(h.calMin) && std::isfinite(h.calMax) && h.calMax > h.calMin)
    v.fileWindow = std::array<double, 2>{h.calMin, h.calMax};
  return v;
}

}  // namespace importer
