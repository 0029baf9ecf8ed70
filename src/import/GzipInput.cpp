/*
 * Reads a file through zlib's gz functions, which inflate gzip data and pass other bytes through
 * unchanged, and turns their failures into ImportError.
 */
#include "import/GzipInput.h"

#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "volume/Volume.h"

namespace importer {

struct GzipInput::File {
  gzFile gz;
};

GzipInput::GzipInput(const std::string& path) {
  gzFile gz = gzopen(path.c_str(), "rb");
  if (gz == nullptr) throw ImportError("cannot open " + path + ": " + std::strerror(errno));
  file_.reset(new File{gz});
}

GzipInput::~GzipInput() {
  gzclose(file_->gz);
}

std::size_t GzipInput::read(unsigned char* out, std::size_t size) {
  std::size_t done = 0;
  while (done < size) {
    // gzread takes an unsigned length but returns an int, so a large request goes in pieces of at
    // most 16 MiB.
    unsigned chunk = static_cast<unsigned>(std::min<std::size_t>(size - done, 1u << 24));
    int got = gzread(file_->gz, out + done, chunk);
    if (got < 0) throw ImportError("read error (damaged gzip data?)");
    if (got == 0) break;
    done += static_cast<std::size_t>(got);
  }
  return done;
}

bool GzipInput::compressed() const {
  return gzdirect(file_->gz) == 0;
}

}  // namespace importer
