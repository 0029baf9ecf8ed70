#include "frontend/headless/Headless.h"

#include <iostream>

#include "pc98/Machine.h"

namespace frontend {

void HeadlessRunner::idle(pc98::Machine& machine) {
  outputs_.flush();
  ScriptPlayer::Result result = ScriptPlayer::Result::Pending;
  try {
    result = player_.onIdle(machine);
  } catch (const HostError& e) {
    outputs_.lost(e.what());
  }
  if (result == ScriptPlayer::Result::Exhausted) throw pc98::Halt{kExitScriptExhausted};
}

int runHeadless(const Options& options, const ProgramEntry& entry) {
  // Without a script the run still goes as far as the program gets on its own (the start-up
  // check), but a person who forgot the script hears why it stops at the first key it waits for.
  if (!options.script)
    std::cerr << "mriview: --headless needs --script FILE for its keys; without one the run ends where the "
                 "program first waits for a key (status 3)\n";
  Script script;
  std::string error;
  if (!loadScript(options.script, script, error)) {
    std::cerr << "mriview: " << error << '\n';
    return kExitHostError;
  }
  pc98::Machine machine(machineConfig(options));
  // Nobody is there to see a loss and carry on: the run stops at it.
  HostOutputs outputs([](const std::string&) { throw pc98::Halt{kExitHostError}; });
  if (!outputs.open(options, options.printDir, machine, error)) {
    std::cerr << "mriview: " << error << '\n';
    return kExitHostError;
  }
  CaptureFiles captures;
  ScriptPlayer player(std::move(script), captures);
  HeadlessRunner runner(player, outputs);
  machine.setHost(&runner);
  const int status = runProgram(machine, entry);
  machine.setHost(nullptr);
  return outputs.finish(status);
}

}  // namespace frontend
