// Input files as they are, in a build without zlib: a gzip-compressed one is no NIfTI header and
// is refused as an unrecognised file.
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "import/GzipInput.h"
#include "volume/Volume.h"

namespace importer {

struct GzipInput::File {
  std::FILE* plain;
};

GzipInput::GzipInput(const std::string& path) {
  std::FILE* plain = std::fopen(path.c_str(), "rb");
  if (plain == nullptr) throw ImportError("cannot open " + path + ": " + std::strerror(errno));
  file_.reset(new File{plain});
}

GzipInput::~GzipInput() {
  std::fclose(file_->plain);
}

std::size_t GzipInput::read(unsigned char* out, std::size_t size) {
  std::size_t got = std::fread(out, 1, size, file_->plain);
  if (got < size && std::ferror(file_->plain))
    throw ImportError(std::string("read error: ") + std::strerror(errno));
  return got;
}

bool GzipInput::compressed() const {
  return false;
}

}  // namespace importer
