/*
 * Tells TIFF files of either byte order, and JPEG files, by their first bytes; an unreadable or
 * shorter file matches neither.
 */
#include <cstring>
#include <fstream>

#include "import/jpeg/JpegReader.h"
#include "import/tiff/TiffReader.h"

namespace importer {
namespace {

// size is passed because TIFF's marks contain a zero byte; at most 4.
bool startsWith(const std::string& path, const char* magic, std::size_t size) {
  std::ifstream in(path, std::ios::binary);
  char start[4]{};
  return in.read(start, static_cast<std::streamsize>(size)) && std::memcmp(start, magic, size) == 0;
}

}  // namespace

bool looksLikeTiff(const std::string& path) {
  return startsWith(path, "II*\0", 4) || startsWith(path, "MM\0*", 4);
}

bool looksLikeJpeg(const std::string& path) {
  return startsWith(path, "\xFF\xD8\xFF", 3);
}

}  // namespace importer
