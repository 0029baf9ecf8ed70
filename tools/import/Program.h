#pragma once
// mriview-import: its command line read into an import, and the run.

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "cli/CommandLine.h"
#include "import/Options.h"

namespace importer {

// The whole tool: arguments without the program name; returns the exit status.
int run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

// The command line: an import, and what the program does besides.
struct Command : Options {
  std::optional<std::string> to;         // IMAGE[:\FOLDER\]: the pairs go into a disk image
  std::optional<std::string> newFloppy;  // an empty 2HD floppy image made
  bool help = false;
  bool version = false;
};

// Throws ImportError for anything it cannot make sense of.
Command parseOptions(const std::vector<std::string>& args);

// The options, from which --help is written.
extern const cli::Program kProgram;

}  // namespace importer
