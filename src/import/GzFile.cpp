#include "import/GzFile.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <vector>

#include "volume/Volume.h"

namespace importer {

std::size_t readSome(GzFile* f, unsigned char* out, std::size_t size) {
  return f->read(out, size);
}

// Deflate turns at most 1032 bytes into one.
void checkFileHolds(const std::string& path, GzFile* file, std::uint64_t bytes) {
  std::error_code error;
  std::uint64_t size = std::filesystem::file_size(path, error);
  if (error) return;
  bool compressed = file->compressed();
  std::uint64_t most = compressed ? size * 1032 + 1024 : size;
  if (bytes > most)
    throw ImportError("file is truncated: the header declares " + sizeText(bytes) + " of data, the " +
                      (compressed ? "compressed file can hold at most " : "file holds ") + sizeText(most));
}

GzHandle openGz(const std::string& path) {
  GzHandle file = GzFile::open(path);
  if (!file) throw ImportError("cannot open " + path + ": " + std::strerror(errno));
  return file;
}

void skipBytes(GzFile* file, std::size_t skip) {
  std::vector<unsigned char> scratch(1 << 16);
  while (skip > 0) {
    std::size_t step = std::min(skip, scratch.size());
    if (readSome(file, scratch.data(), step) != step) throw ImportError("file is truncated");
    skip -= step;
  }
}

}  // namespace importer
