#include <iostream>

#include "tools/export/Export.h"

int main(int argc, char** argv) {
  return exporter::run(std::vector<std::string>(argv + 1, argv + argc), std::cout, std::cerr);
}
