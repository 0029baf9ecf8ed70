#pragma once
// The headless runner: the machine on a virtual clock, its input from a script, its outputs in
// files. Exit statuses: 0 the program ended by itself, 3 the script ran out while it waited, the
// program's own status when it stopped through MS-DOS (4 for a refused start-up), 1 host errors.
#include <functional>
#include <string>

#include "host/Options.h"
#include "host/Outputs.h"
#include "host/Player.h"
#include "pc98/Host.h"

namespace host {

using Program = std::function<void(pc98::Machine&)>;

constexpr int kExitScriptExhausted = 3;
constexpr int kExitHostError = 1;

class HeadlessRunner : public pc98::Host {
 public:
  HeadlessRunner(ScriptPlayer& player, HostOutputs& outputs) : player_(player), outputs_(outputs) {}

  void idle(pc98::Machine& machine) override;
  void buzzer(pc98::Machine& machine, bool on) override { outputs_.buzzer(machine, on); }
  void printerByte(uint8_t byte) override { outputs_.printerByte(byte); }
  void serialByte(uint8_t byte) override { outputs_.serialByte(byte); }
  void consoleText(std::string_view utf8) override { outputs_.consoleText(utf8); }

 private:
  ScriptPlayer& player_;
  HostOutputs& outputs_;
};

// Reads and parses the script named on the command line ("-": standard input; none: empty).
// False with a one-line `error` naming the file and line.
bool loadScript(const std::optional<std::string>& source, Script& script, std::string& error);

// Runs the program until it returns or is halted; the exit status.
int runProgram(pc98::Machine& machine, const Program& program);

int runHeadless(const Options& options, const Program& program);

}  // namespace host
