#pragma once
// The headless runner: the machine on a virtual clock, its input from a script, its outputs in
// files; the exit statuses of Run.h.
#include "frontend/common/Options.h"
#include "frontend/common/Outputs.h"
#include "frontend/common/Player.h"
#include "frontend/common/Run.h"
#include "pc98/Host.h"

namespace frontend {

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

int runHeadless(const Options& options, const ProgramEntry& entry);

}  // namespace frontend
