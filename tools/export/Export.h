#pragma once
// mriview-export's run: its command line, the pairs it reads and the files it writes.

#include <ostream>
#include <string>
#include <vector>

namespace exporter {

// The whole tool: arguments without the program name; returns the exit status.
int run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace exporter
