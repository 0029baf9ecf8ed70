/*
 * Recognises FreeSurfer volumes and loads one frame of them into a Volume. readMgh takes the whole
 * header in one read, decodes its numbers by byte offset, settles dimensions, frame and
 * orientation, and only then lets readFrame fill the voxels. The file is read forward as a stream,
 * so the header, the skip to the frame and the samples must come in that order.
 */
#include "import/mgh/MghReader.h"

#include <array>
#include <cmath>
#include <cstring>
#include <limits>

#include "import/GzFile.h"
#include "shared/BitCast.h"
#include "volume/Orientation.h"

namespace importer {
namespace {

constexpr std::size_t kHeaderBytes = 284;

// Builds the value from the most significant byte down, so the result does not depend on the
// host's byte order: bytes 0, 0, 1, 0 give 256. T must be 2 or 4 bytes wide, as Bits has no other
// width.
template <typename T>
T bigEndian(const unsigned char* at) {
  using Bits = std::conditional_t<sizeof(T) == 2, std::uint16_t, std::uint32_t>;
  Bits b = 0;
  for (std::size_t k = 0; k < sizeof(T); ++k) b = static_cast<Bits>(b << 8 | at[k]);
  return shared::bitCast<T>(b);
}

template <typename T>
void readFrame(GzFile* file, std::size_t count, Voxels& out) {
  Samples<T>& data = out.store<T>(count);
  std::size_t bytes = count * sizeof(T);
  if (readSome(file, reinterpret_cast<unsigned char*>(data.data()), bytes) != bytes)
    throw ImportError("file is truncated");
  // Samples are decoded in place; bigEndian has gathered all the bytes of one before the
  // assignment overwrites them.
  if constexpr (sizeof(T) > 1)
    for (T& x : data) x = bigEndian<T>(reinterpret_cast<const unsigned char*>(&x));
}

std::size_t bytesOf(int type) {
  switch (type) {
    case 0:
      return 1;  // unsigned char
    case 4:
      return 2;  // short
    case 1:
    case 3:
      return 4;  // int, float
    default:
      throw ImportError("unsupported FreeSurfer data type " + std::to_string(type) +
                        " (supported: uchar, short, int, float)");
  }
}

bool endsWith(std::string name, const char* ending) {
  for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return name.ends_with(ending);
}

}  // namespace

bool looksLikeMgh(const std::string& path) {
  if (!endsWith(path, ".mgh") && !endsWith(path, ".mgz")) return false;
  GzHandle file = GzFile::open(path);
  unsigned char start[4]{};
  return file && readSome(file.get(), start, 4) == 4 && bigEndian<std::int32_t>(start) == 1;
}

Volume readMgh(const std::string& path, int volumeIndex) {
  GzHandle file = openGz(path);
  std::array<unsigned char, kHeaderBytes> h{};
  if (readSome(file.get(), h.data(), h.size()) != h.size())
    throw ImportError("FreeSurfer header is truncated");
  auto whole = [&](std::size_t at) { return bigEndian<std::int32_t>(h.data() + at); };
  auto real = [&](std::size_t at) { return static_cast<double>(bigEndian<float>(h.data() + at)); };
  Volume v;
  for (int k = 0; k < 3; ++k) {
    int d = whole(4 + 4 * k);
    if (d <= 0) throw ImportError("bad FreeSurfer dimension " + std::to_string(d));
    v.dims[k] = d;
  }
  int frames = whole(16);
  if (frames <= 0) throw ImportError("bad FreeSurfer frame count " + std::to_string(frames));
  if (volumeIndex < 0 || volumeIndex >= frames)
    throw ImportError("volume " + std::to_string(volumeIndex) + " out of range (the file has " +
                      std::to_string(frames) + ", from 0)");
  std::size_t voxelBytes = bytesOf(whole(20));
  // Without good direction cosines FreeSurfer takes the volume as coronal slices (LIA).
  Matrix m{{{-1, 0, 0}, {0, 0, 1}, {0, -1, 0}}};
  bool goodRas = bigEndian<std::int16_t>(h.data() + 28) > 0;
  // Column k of m is index axis k in patient space, scaled by its voxel size. The cosines lie
  // three floats per axis, so the z part of axis 1 is at 42 + 12 + 8 = 62. A spacing that is zero,
  // negative or not finite counts as 1.
  for (int k = 0; k < 3; ++k) {
    double spacing = real(30 + 4 * k);
    if (!std::isfinite(spacing) || spacing <= 0) spacing = 1;
    for (int a = 0; a < 3; ++a) m[a][k] = (goodRas ? real(42 + 12 * k + 4 * a) : m[a][k]) * spacing;
  }
  orient(v, m);
  std::size_t count = checkedVoxelCount(v.dims);
  std::uint64_t frameBytes = count * voxelBytes;
  // The file has to reach only to the end of the wanted frame: frame 1 of 1000-byte frames needs
  // 284 + 2000 bytes.
  checkFileHolds(path, file.get(), kHeaderBytes + (volumeIndex + 1) * frameBytes);
  checkMemoryFor(frameBytes, v.dims);
  skipBytes(file.get(), volumeIndex * frameBytes);
  switch (whole(20)) {
    case 0:
      readFrame<std::uint8_t>(file.get(), count, v.voxels);
      break;
    case 4:
      readFrame<std::int16_t>(file.get(), count, v.voxels);
      break;
    case 1:
      readFrame<std::int32_t>(file.get(), count, v.voxels);
      break;
    // bytesOf has already refused other types, so only 3, float, arrives here.
    default:
      readFrame<float>(file.get(), count, v.voxels);
  }
  if (frames > 1 && volumeIndex == 0)
    v.notes.push_back("frame 0 of " + std::to_string(frames) + " taken (--volume N for another)");
  return v;
}

}  // namespace importer
