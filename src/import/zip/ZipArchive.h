#pragma once
// Files inside a .zip archive (what a PACS or a cloud share hands out), read into memory without
// unpacking anything to disk: through libzip, or refused with the reason where a build has none.

#include <cstdint>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace importer {

// The archive's own marker, "PK\3\4" (or an empty archive's "PK\5\6").
inline bool looksLikeZip(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  char start[4]{};
  return in.read(start, 4) && (std::memcmp(start, "PK\3\4", 4) == 0 || std::memcmp(start, "PK\5\6", 4) == 0);
}

class ZipArchive {
 public:
  explicit ZipArchive(const std::string& path);  // throws ImportError
  ~ZipArchive();
  ZipArchive(const ZipArchive&) = delete;
  ZipArchive& operator=(const ZipArchive&) = delete;

  // The names of the files it holds, folders left out, in the archive's order.
  std::vector<std::string> files() const;
  // The first `limit` bytes of one of them (all of it by default).
  std::vector<unsigned char> read(const std::string& name, std::uint64_t limit = UINT64_MAX) const;

 private:
  std::string path_;
  void* archive_ = nullptr;
};

}  // namespace importer
