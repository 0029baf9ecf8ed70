#include "viewer/Main.h"

#include <memory>

#include "viewer/Program.h"

namespace viewer {

void runViewer(pc98::Machine& machine) {
  // The program's records are large (the file selector's lines); keep them off the stack.
  auto program = std::make_unique<Program>(machine);
  program->viewer.run();
}

}  // namespace viewer
