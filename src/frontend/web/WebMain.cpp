// The program in a web page: the entry points the page calls.
#include <emscripten.h>

#include <filesystem>
#include <optional>
#include <string>

#include "frontend/web/Bridge.h"
#include "frontend/web/WebHost.h"
#include "host/Player.h"
#include "host/Script.h"
#include "pc98/Machine.h"
#include "viewer/Main.h"

namespace {

// Where the page puts drive A: (the sample data and the person's pairs in A:\MRIDATA\).
constexpr const char* kDriveA = "/drive";
// A script's dumps are written here, to be handed to the page when the run is over.
constexpr const char* kCaptures = "/captures";
constexpr int kExitHostError = 1;

int runMachine(pc98::Machine& machine, web::WebHost& host) {
  machine.setHost(&host);
  int status = 0;
  try {
    viewer::runViewer(machine);
    machine.markEnded();
  } catch (const pc98::Halt& halt) {
    status = halt.status;
  } catch (const host::HostError& e) {
    mv_console((std::string("mriview: ") + e.what() + "\n").c_str());
    status = kExitHostError;
  }
  host.finish(machine);
  machine.setHost(nullptr);
  return status;
}

}  // namespace

// scripted: run `scriptText` on the virtual clock (a test); otherwise the person's input on the
// real clock. Returns the exit status as the headless runner has it.
extern "C" EMSCRIPTEN_KEEPALIVE int mv_run(const char* scriptText, int scripted, int mouse) {
  std::optional<host::ScriptPlayer> player;
  std::error_code error;
  std::filesystem::remove_all(kCaptures, error);
  std::filesystem::create_directories(kCaptures, error);
  std::filesystem::current_path(kCaptures, error);
  if (scripted) {
    try {
      player.emplace(host::parseScript(scriptText));
    } catch (const host::ScriptError& e) {
      mv_console((std::string("mriview: script: ") + e.what() + "\n").c_str());
      return kExitHostError;
    }
  }
  pc98::MachineConfig config;
  config.mouse = mouse != 0;
  config.virtualClock = scripted != 0;
  config.drives = {{'A', kDriveA}};
  pc98::Machine machine(config);
  web::WebHost host(machine.font(), player ? &*player : nullptr);
  return runMachine(machine, host);
}
