#pragma once
// What one import is asked for, whoever asks (the program's command line, the page's form).

#include <optional>
#include <string>
#include <vector>

#include "volume/PictureMapping.h"
#include "volume/Slice.h"

namespace importer {

struct Options {
  std::vector<std::string> inputs;  // one file, or DICOM files and folders
  std::string output;               // [DIR/]NAME
  std::optional<Plane> plane;
  std::optional<int> slice;
  std::optional<int> volume;
  std::optional<int> component;
  std::optional<int> series;
  std::optional<IntensityRange> range;
  std::optional<IntensityRange> window;  // --window CENTRE WIDTH, as its low and high ends
  bool asStored = false;
  bool fullRange = false;
  bool all = false;
  bool oneFolder = false;
  bool neurological = false;
  bool force = false;
  bool quiet = false;
  bool phantom = false;
};

}  // namespace importer
