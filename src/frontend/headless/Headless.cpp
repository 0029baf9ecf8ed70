#include "frontend/headless/Headless.h"

#include <iostream>

#include "pc98/Machine.h"

namespace frontend {

void HeadlessRunner::idle(pc98::Machine& machine) {
  if (player_.onIdle(machine) == ScriptPlayer::Result::Exhausted) throw pc98::Halt{kExitScriptExhausted};
}

int runHeadless(const Options& options, const Program& program) {
  Script script;
  std::string error;
  if (!loadScript(options.script, script, error)) {
    std::cerr << "mriview: " << error << '\n';
    return kExitHostError;
  }
  pc98::Machine machine(machineConfig(options));
  HostOutputs outputs;
  if (!outputs.open(options, options.printDir, machine, error)) {
    std::cerr << "mriview: " << error << '\n';
    return kExitHostError;
  }
  ScriptPlayer player(std::move(script));
  HeadlessRunner runner(player, outputs);
  machine.setHost(&runner);
  const int status = runProgram(machine, program);
  machine.setHost(nullptr);
  outputs.finish(status);
  return status;
}

}  // namespace frontend
