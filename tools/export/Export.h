#pragma once
// mriview-export's run: a pair read and written in the format asked for.
#include <ostream>
#include <string>
#include <vector>

namespace exporter {

// The whole tool: arguments without the program name; returns the exit status.
int run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace exporter
