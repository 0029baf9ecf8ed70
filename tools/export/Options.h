#pragma once
// mriview-export's command line: the output's format and its options.

#include <optional>
#include <string>
#include <vector>

#include "cli/CommandLine.h"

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

// The options, from which --help is written.
extern const cli::Program kProgram;

}  // namespace exporter
