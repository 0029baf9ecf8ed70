#include "import/ImportFixtures.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>

#include "tools/import/Program.h"

namespace importer::testing {
namespace fs = std::filesystem;

ScratchDir::ScratchDir() {
  std::string pattern = (fs::temp_directory_path() / "mriview-import-test-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  path_ = pattern;
}

ScratchDir::~ScratchDir() {
  std::error_code ignored;
  fs::remove_all(path_, ignored);
}

std::vector<std::string> ScratchDir::names() const {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(path_)) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

RunResult runTool(const std::vector<std::string>& args) {
  std::ostringstream out, err;
  int status = run(args, out, err);
  return {status, out.str(), err.str()};
}

std::vector<unsigned char> readBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeBytes(const std::string& path, const std::vector<unsigned char>& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

namespace {

// The loader's buffer half: 65040 bytes, of which the first 65025 come from the file.
std::vector<std::int16_t> loadHalf(const std::string& path) {
  std::vector<unsigned char> bytes = readBytes(path);
  bytes.resize(std::min<std::size_t>(bytes.size(), 65025));
  bytes.resize(65040, 0);
  std::vector<std::int16_t> half(32520);
  for (std::size_t k = 0; k < half.size(); ++k)
    half[k] = static_cast<std::int16_t>(bytes[2 * k] | bytes[2 * k + 1] << 8);
  return half;
}

}  // namespace

LoadedPicture loadPair(const std::string& im2Path) {
  std::string im3Path = im2Path.substr(0, im2Path.size() - 3) + "IM3";
  std::vector<std::int16_t> first = loadHalf(im2Path), second = loadHalf(im3Path);
  LoadedPicture p;
  p.rows.assign(first.begin(), first.begin() + 127 * 256);
  p.rows.insert(p.rows.end(), second.begin(), second.begin() + 124 * 256);
  for (int k = 0; k <= 32512; ++k) p.maxCount = std::max<int>(p.maxCount, first[k]);
  for (int k = 0; k < 32000; ++k) p.maxCount = std::max<int>(p.maxCount, second[k]);
  return p;
}

int sampleAt(const std::vector<unsigned char>& file, int row, int column) {
  std::size_t at = 512 * row + 2 * column;
  return static_cast<std::int16_t>(file[at] | file[at + 1] << 8);
}

namespace {

template <typename T>
void put(std::vector<unsigned char>& h, std::size_t at, T value, bool big) {
  unsigned char raw[sizeof(T)];
  std::memcpy(raw, &value, sizeof(T));
  if (big) std::reverse(raw, raw + sizeof(T));
  std::memcpy(&h[at], raw, sizeof(T));
}

}  // namespace

void writeNifti(const std::string& path, const NiftiLayout& s, const std::vector<unsigned char>& voxelBytes) {
  bool big = s.bigEndian;
  std::vector<unsigned char> file(352, 0);
  put<std::int32_t>(file, 0, 348, big);
  put<std::int16_t>(file, 40, static_cast<std::int16_t>(s.volumes > 1 ? 4 : 3), big);
  for (int i = 0; i < 3; ++i) put<std::int16_t>(file, 42 + 2 * i, static_cast<std::int16_t>(s.dims[i]), big);
  put<std::int16_t>(file, 48, static_cast<std::int16_t>(s.volumes), big);
  put<std::int16_t>(file, 70, static_cast<std::int16_t>(s.datatype), big);
  put<std::int16_t>(file, 72, static_cast<std::int16_t>(8 * s.bytesPerVoxel), big);
  put<float>(file, 76, 1.0f, big);
  for (int i = 0; i < 3; ++i) put<float>(file, 80 + 4 * i, s.pixdim[i], big);
  put<float>(file, 108, 352.0f, big);
  put<float>(file, 112, s.slope, big);
  put<float>(file, 116, s.inter, big);
  put<std::int16_t>(file, 254, static_cast<std::int16_t>(s.sformCode), big);
  for (int r = 0; r < 3; ++r) put<float>(file, 280 + 16 * r + 4 * r, s.sformDiagonal[r], big);
  std::memcpy(&file[344], "n+1\0", 4);
  std::vector<unsigned char> data = voxelBytes;
  if (big)
    for (std::size_t at = 0; at + s.bytesPerVoxel <= data.size(); at += s.bytesPerVoxel)
      std::reverse(data.begin() + at, data.begin() + at + s.bytesPerVoxel);
  file.insert(file.end(), data.begin(), data.end());
  if (!s.gzip) return writeBytes(path, file);
  gzFile gz = gzopen(path.c_str(), "wb");
  gzwrite(gz, file.data(), static_cast<unsigned>(file.size()));
  gzclose(gz);
}

}  // namespace importer::testing
