#pragma once
// What mriview-export is asked to do, read from its command line.
#include <optional>
#include <string>
#include <vector>

namespace exporter {

enum class Format { Nifti, NiftiGz, Png, Dicom };

// From a file name's ending (.nii, .nii.gz, .png, .dcm, in any letter case).
std::optional<Format> formatOfName(const std::string& name);
const char* extensionOf(Format format);

struct Options {
  std::string input;
  std::string output;
  std::optional<Format> format;
  std::optional<double> pixelMm;
  std::optional<double> sliceMm;
  bool stack = false;
  bool force = false;
  bool quiet = false;
  bool help = false;
  bool version = false;
};

// Throws PairError for anything it cannot make sense of.
Options parseOptions(const std::vector<std::string>& args);

extern const char* const kHelpText;

}  // namespace exporter
