#pragma once
// What mriview-import is asked to do, read from its command line.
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
  std::optional<std::string> to;          // IMAGE[:\FOLDER\]: the pairs go into a disk image
  std::optional<std::string> newFloppy;   // an empty 2HD floppy image made
  bool help = false;
  bool version = false;
};

}  // namespace importer
