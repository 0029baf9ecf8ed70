#include <iostream>

#include "pairs/Signals.h"
#include "tools/import/Program.h"

int main(int argc, char** argv) {
  pairs::installSignalHandlers("mriview-import");
  return importer::run(std::vector<std::string>(argv + 1, argv + argc), std::cout, std::cerr);
}
