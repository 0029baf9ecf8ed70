#pragma once
// Shared helpers: a scratch folder, the tool run in-process, writers for small inputs, and a reader
// that loads a data-file pair the way the viewer does.

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace importer::testing {

class ScratchDir {
 public:
  ScratchDir();
  ~ScratchDir();
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;
  const std::filesystem::path& path() const { return path_; }
  std::string operator/(const std::string& name) const { return (path_ / name).string(); }
  std::vector<std::string> names() const;  // sorted file names

 private:
  std::filesystem::path path_;
};

struct RunResult {
  int status;
  std::string out;
  std::string err;
};
RunResult runTool(const std::vector<std::string>& args);

// The viewer's reading of NAME.IM2/NAME.IM3: the first 65025 bytes of each; picture rows 0-126
// from the first file, 127-250 from rows 0-123 of the second.
struct LoadedPicture {
  std::vector<std::int16_t> rows;  // 251 x 256
  int maxCount = 0;
  std::int16_t at(int row, int column) const { return rows[row * 256 + column]; }
};
LoadedPicture loadPair(const std::string& im2Path);

// The sample at row, column of one data file's bytes.
int sampleAt(const std::vector<unsigned char>& file, int row, int column);

std::vector<unsigned char> readBytes(const std::string& path);
void writeBytes(const std::string& path, const std::vector<unsigned char>& bytes);

struct NiftiLayout {
  int dims[3] = {1, 1, 1};
  int volumes = 1;
  int datatype = 4;
  int bytesPerVoxel = 2;
  float pixdim[3] = {1, 1, 1};
  float slope = 0;
  float inter = 0;
  float sformDiagonal[3] = {1, 1, 1};  // used when sformCode > 0
  int sformCode = 1;
  bool bigEndian = false;
  bool gzip = false;
};
// voxelBytes holds the raw data in little-endian order; it is swapped for a big-endian file.
void writeNifti(const std::string& path, const NiftiLayout& layout,
                const std::vector<unsigned char>& voxelBytes);

template <typename T>
std::vector<unsigned char> littleEndian(const std::vector<T>& values) {
  std::vector<unsigned char> bytes(values.size() * sizeof(T));
  for (std::size_t n = 0; n < values.size(); ++n) {
    unsigned char raw[sizeof(T)];
    std::memcpy(raw, &values[n], sizeof(T));
    for (std::size_t b = 0; b < sizeof(T); ++b) bytes[n * sizeof(T) + b] = raw[b];
  }
  return bytes;
}

}  // namespace importer::testing
