// Files as they are, in a build without zlib: a gzip-compressed one is no header the readers know
// and is refused as an unrecognised file.
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "import/GzFile.h"
#include "volume/Volume.h"

namespace importer {

struct GzFile::File {
  std::FILE* plain;
};

GzFile::GzFile(std::unique_ptr<File> file) : file_(std::move(file)) {}

std::unique_ptr<GzFile> GzFile::open(const std::string& path) {
  std::FILE* plain = std::fopen(path.c_str(), "rb");
  if (plain == nullptr) return nullptr;
  return std::unique_ptr<GzFile>(new GzFile(std::unique_ptr<File>(new File{plain})));
}

GzFile::~GzFile() {
  std::fclose(file_->plain);
}

std::size_t GzFile::read(unsigned char* out, std::size_t size) {
  std::size_t got = std::fread(out, 1, size, file_->plain);
  if (got < size && std::ferror(file_->plain))
    throw ImportError(std::string("read error: ") + std::strerror(errno));
  return got;
}

bool GzFile::compressed() const {
  return false;
}

}  // namespace importer
