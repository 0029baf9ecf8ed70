#include <iostream>

#include "pairs/Signals.h"
#include "tools/export/Export.h"

int main(int argc, char** argv) {
  pairs::installSignalHandlers("mriview-export");
  return exporter::run(std::vector<std::string>(argv + 1, argv + argc), std::cout, std::cerr);
}
