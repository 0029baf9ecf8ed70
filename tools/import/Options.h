#pragma once

#include <optional>
#include <string>
#include <vector>

#include "Picture.h"
#include "Slice.h"

namespace importer {

struct Options {
  std::string input;
  std::string output;  // [DIR/]NAME
  std::optional<Plane> plane;
  std::optional<int> slice;
  std::optional<int> volume;
  std::optional<IntensityRange> range;
  bool asStored = false;
  bool fullRange = false;
  bool all = false;
  bool oneFolder = false;
  bool neurological = false;
  bool force = false;
  bool quiet = false;
  bool phantom = false;
  bool help = false;
  bool version = false;
};

// Throws ImportError for anything it cannot make sense of.
Options parseOptions(const std::vector<std::string>& args);

extern const char* const helpText;

}  // namespace importer
