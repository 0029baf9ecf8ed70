#pragma once
// Input files that may be gzip-compressed, read through zlib (GzipInput.cpp); a build without it
// (MRIVIEW_ZLIB off: the web page, which decompresses a .nii.gz before the importer sees it)
// reads them as they are (GzipAbsent.cpp).

#include <cstddef>
#include <memory>
#include <string>

namespace importer {

class GzipInput {
 public:
  // Throws ImportError when the file cannot be opened.
  explicit GzipInput(const std::string& path);
  ~GzipInput();
  GzipInput(const GzipInput&) = delete;
  GzipInput& operator=(const GzipInput&) = delete;

  // Up to size bytes, fewer only at the end; throws ImportError for data that cannot be read.
  std::size_t read(unsigned char* out, std::size_t size);
  // Whether the bytes read are decompressed ones.
  bool compressed() const;

 private:
  struct File;
  std::unique_ptr<File> file_;
};

}  // namespace importer
