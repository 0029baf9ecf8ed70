#include "import/GzFile.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <vector>

#include "volume/Volume.h"

namespace importer {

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

// Deflate turns at most 1032 bytes into one.
void checkFileHolds(const std::string& path, gzFile file, std::uint64_t bytes) {
  std::error_code error;
  std::uint64_t size = std::filesystem::file_size(path, error);
  if (error) return;
  bool compressed = gzdirect(file) == 0;
  std::uint64_t most = compressed ? size * 1032 + 1024 : size;
  if (bytes > most)
    throw ImportError("file is truncated: the header declares " + sizeText(bytes) + " of data, the " +
                      (compressed ? "compressed file can hold at most " : "file holds ") + sizeText(most));
}

GzHandle openGz(const std::string& path) {
  GzHandle file(gzopen(path.c_str(), "rb"));
  if (!file) throw ImportError("cannot open " + path + ": " + std::strerror(errno));
  return file;
}

void skipBytes(gzFile file, std::size_t skip) {
  std::vector<unsigned char> scratch(1 << 16);
  while (skip > 0) {
    std::size_t step = std::min(skip, scratch.size());
    if (readSome(file, scratch.data(), step) != step) throw ImportError("file is truncated");
    skip -= step;
  }
}

}  // namespace importer
