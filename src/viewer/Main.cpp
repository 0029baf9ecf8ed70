#include "viewer/Main.h"

#include "pc98/Machine.h"

namespace viewer {

// Stand-in until the viewer lands: say so and end with a host error.
void runViewer(pc98::Machine& machine) {
  machine.host().consoleText("mriview: the viewer is not built yet\n");
  machine.terminate(1);
}

}  // namespace viewer
