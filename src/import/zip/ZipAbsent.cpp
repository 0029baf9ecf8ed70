// The archive reader of a build without libzip (MRIVIEW_LIBZIP off, as in the web page): an
// archive is recognised and refused with the reason.
#include "import/zip/ZipArchive.h"
#include "volume/Volume.h"

namespace importer {

ZipArchive::ZipArchive(const std::string& path) : path_(path) {
  throw ImportError(".zip archives need libzip, which this build does not have; unpack it first");
}

ZipArchive::~ZipArchive() = default;

std::vector<std::string> ZipArchive::files() const {
  return {};
}

std::vector<unsigned char> ZipArchive::read(const std::string&, std::uint64_t) const {
  return {};
}

}  // namespace importer
