#include <iostream>

#include "tools/import/Program.h"

int main(int argc, char** argv) {
  return importer::run(std::vector<std::string>(argv + 1, argv + argc), std::cout, std::cerr);
}
