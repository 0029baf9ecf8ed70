/*
 * Lists and unpacks the files of a .zip archive through libzip. The constructor opens the archive
 * read-only and its handle lives until the destructor; files() gives the names that read() takes
 * to fetch contents into memory. Failures to open, find or unpack are thrown as ImportError.
 */
#include "import/zip/ZipArchive.h"

#include <zip.h>

#include <algorithm>

#include "volume/Volume.h"

namespace importer {
namespace {

// The header keeps the archive as void*, so its includers need no zip.h.
zip_t* handle(void* archive) {
  return static_cast<zip_t*>(archive);
}

}  // namespace

ZipArchive::ZipArchive(const std::string& path) : path_(path) {
  int error = 0;
  archive_ = zip_open(path.c_str(), ZIP_RDONLY, &error);
  if (archive_ == nullptr) {
    zip_error_t e;
    zip_error_init_with_code(&e, error);
    // Copied into a string because zip_error_fini may free the text.
    std::string why = zip_error_strerror(&e);
    zip_error_fini(&e);
    throw ImportError("cannot read the .zip archive: " + why);
  }
}

ZipArchive::~ZipArchive() {
  zip_discard(handle(archive_));
}

std::vector<std::string> ZipArchive::files() const {
  std::vector<std::string> names;
  zip_int64_t count = zip_get_num_entries(handle(archive_), 0);
  for (zip_int64_t k = 0; k < count; ++k) {
    const char* name = zip_get_name(handle(archive_), static_cast<zip_uint64_t>(k), 0);
    // A folder's entry ends in '/'. Empty names are ruled out first, as the index would fall
    // before their start.
    if (name != nullptr && *name != '\0' && name[std::strlen(name) - 1] != '/') names.push_back(name);
  }
  return names;
}

std::vector<unsigned char> ZipArchive::read(const std::string& name, std::uint64_t limit) const {
  zip_stat_t stat;
  zip_stat_init(&stat);
  if (zip_stat(handle(archive_), name.c_str(), 0, &stat) != 0 || !(stat.valid & ZIP_STAT_SIZE))
    throw ImportError("no such file in the archive");
  // The limit applies before the size check, so the first bytes of a huge file can still be had.
  std::uint64_t size = std::min<std::uint64_t>(stat.size, limit);
  // No DICOM file a scanner writes comes near this; a larger size is damage or a bomb.
  if (size > (std::uint64_t{1} << 32))
    throw ImportError("file in the archive is too large (" + sizeText(size) + ")");
  zip_file_t* file = zip_fopen(handle(archive_), name.c_str(), 0);
  if (file == nullptr)
    throw ImportError(std::string("cannot unpack it from the archive: ") + zip_strerror(handle(archive_)));
  std::vector<unsigned char> bytes(size);
  zip_int64_t got = size == 0 ? 0 : zip_fread(file, bytes.data(), size);
  // Taken before zip_fclose, which frees the file and its error text.
  std::string why = got < 0 ? zip_file_strerror(file) : "";
  zip_fclose(file);
  if (got < 0) throw ImportError("cannot unpack it from the archive: " + why);
  bytes.resize(static_cast<std::size_t>(got));
  return bytes;
}

}  // namespace importer
