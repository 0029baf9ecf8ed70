#include <cctype>
#include <cstring>
#include <fstream>

#include "import/minc/MincReader.h"

namespace importer {

// netCDF and HDF5 hold much besides MINC, so the name must say .mnc as well.
bool looksLikeMinc(const std::string& path) {
  std::string name = path;
  for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (!name.ends_with(".mnc")) return false;
  std::ifstream in(path, std::ios::binary);
  char start[8]{};
  if (!in.read(start, 8)) return false;
  bool netcdf = std::memcmp(start, "CDF", 3) == 0 && (start[3] == 1 || start[3] == 2);
  return netcdf || std::memcmp(start, "\x89HDF\r\n\x1a\n", 8) == 0;
}

}  // namespace importer
