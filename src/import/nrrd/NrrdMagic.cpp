/*
 * Compares a file's first seven bytes; an unopenable or shorter file gives false.
 */
#include <cstring>
#include <fstream>

#include "import/nrrd/NrrdReader.h"

namespace importer {

bool looksLikeNrrd(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  char start[7]{};
  return in.read(start, 7) && std::memcmp(start, "NRRD000", 7) == 0;
}

}  // namespace importer
