#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace importer {

// The whole tool: arguments without the program name; returns the exit status.
int run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace importer
