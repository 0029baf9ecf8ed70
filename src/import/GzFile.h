#pragma once
// Files that may be gzip-compressed (NIfTI, FreeSurfer's .mgz), read through zlib (GzFileZlib.cpp);
// a build without it (MRIVIEW_ZLIB off: the web page, which decompresses a .nii.gz before the
// importer sees it) reads them as they are (GzFileAbsent.cpp).

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace importer {

class GzFile {
 public:
  // Null when the file cannot be opened.
  static std::unique_ptr<GzFile> open(const std::string& path);
  ~GzFile();
  GzFile(const GzFile&) = delete;
  GzFile& operator=(const GzFile&) = delete;

  // Up to size bytes, fewer only at the end; throws ImportError for data that cannot be read.
  std::size_t read(unsigned char* out, std::size_t size);
  // Whether the bytes read are decompressed ones.
  bool compressed() const;

 private:
  struct File;
  explicit GzFile(std::unique_ptr<File> file);
  std::unique_ptr<File> file_;
};
using GzHandle = std::unique_ptr<GzFile>;

// Throws ImportError when the file cannot be opened.
GzHandle openGz(const std::string& path);

// Reads up to `size` bytes; returns how many arrived.
std::size_t readSome(GzFile* f, unsigned char* out, std::size_t size);

void skipBytes(GzFile* file, std::size_t skip);

// A header that declares more data than its file can hold is refused before anything is
// allocated or inflated.
void checkFileHolds(const std::string& path, GzFile* file, std::uint64_t bytes);

}  // namespace importer
