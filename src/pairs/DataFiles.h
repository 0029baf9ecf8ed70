#pragma once
// Writing the viewer's slice files (their layout is in pairs/Layout.h): the MS-DOS name, the two
// files' bytes, and putting them in place as a pair.

#include <array>
#include <filesystem>
#include <string>
#include <vector>

#include "pairs/Picture.h"

namespace pairs {

// The MS-DOS base name in capitals; refuses anything that is not 1-8 valid name bytes or that
// names a device.
std::string dosBaseName(const std::string& name);

struct DataFilePair {
  std::vector<unsigned char> im2;
  std::vector<unsigned char> im3;
};
DataFilePair layoutPicture(const Picture& picture);

struct PairPaths {
  std::filesystem::path im2;
  std::filesystem::path im3;
  bool replace = false;  // what is there may be replaced
};

// Where the pair goes in dir. An existing file of that name in any letter case is refused unless
// force, and is then replaced under its own name.
PairPaths resolvePair(const std::filesystem::path& dir, const std::string& base, bool force);

// Both files are written beside their targets and put in place as a pair: never over a file that
// is there at that moment unless replace; when the second cannot go, the first is taken back (the
// file it replaced restored), so a failure leaves neither a half file nor half a pair.
void writePair(const PairPaths& paths, const DataFilePair& data);

}  // namespace pairs
