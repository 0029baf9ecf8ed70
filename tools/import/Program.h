#pragma once
// mriview-import: its command line read into an import, and the run.

#include <ostream>
#include <string>
#include <vector>

#include "import/Options.h"

namespace importer {

// The whole tool: arguments without the program name; returns the exit status.
int run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

// Throws ImportError for anything it cannot make sense of.
Options parseOptions(const std::vector<std::string>& args);

extern const char* const kHelpText;

}  // namespace importer
