// Files read through zlib's gz calls, which pass plain files through.
#include <zlib.h>

#include <algorithm>

#include "import/GzFile.h"
#include "volume/Volume.h"

namespace importer {

struct GzFile::File {
  gzFile gz;
};

GzFile::GzFile(std::unique_ptr<File> file) : file_(std::move(file)) {}

std::unique_ptr<GzFile> GzFile::open(const std::string& path) {
  gzFile gz = gzopen(path.c_str(), "rb");
  if (gz == nullptr) return nullptr;
  return std::unique_ptr<GzFile>(new GzFile(std::unique_ptr<File>(new File{gz})));
}

GzFile::~GzFile() {
  gzclose(file_->gz);
}

std::size_t GzFile::read(unsigned char* out, std::size_t size) {
  std::size_t done = 0;
  while (done < size) {
    unsigned chunk = static_cast<unsigned>(std::min<std::size_t>(size - done, 1u << 24));
    int got = gzread(file_->gz, out + done, chunk);
    if (got < 0) throw ImportError("read error (damaged gzip data?)");
    if (got == 0) break;
    done += static_cast<std::size_t>(got);
  }
  return done;
}

bool GzFile::compressed() const {
  return gzdirect(file_->gz) == 0;
}

}  // namespace importer
