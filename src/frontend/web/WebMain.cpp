// The program in a web page: the entry point the page calls.
#include <emscripten.h>
#include <sys/stat.h>

#include <optional>
#include <string>

#include "frontend/common/KeyPlaces.h"
#include "frontend/common/Run.h"
#include "frontend/common/Script.h"
#include "frontend/web/Bridge.h"
#include "frontend/web/WebHost.h"
#include "pc98/CharacterGenerator.h"
#include "pc98/Machine.h"
#include "viewer/Main.h"

namespace {

// Where the page puts drive A: (the sample data and the person's pairs in A:\MRIDATA\), and the
// disk image a person dropped, which is drive B: while it is there.
constexpr const char* kDriveA = "/drive";
constexpr const char* kDriveB = "/disk/B.img";

}  // namespace

// scripted: run `scriptText` on the virtual clock (a test); otherwise the person's input on the
// real clock. Returns the exit status as the headless runner has it.
extern "C" EMSCRIPTEN_KEEPALIVE int mv_run(const char* scriptText, int scripted, int mouse) {
  std::optional<frontend::Script> script;
  if (scripted) {
    try {
      script = frontend::parseScript(scriptText);
    } catch (const frontend::ScriptError& e) {
      mv_console((std::string("mriview: script: ") + e.what() + "\n").c_str());
      return frontend::kExitHostError;
    }
  }
  pc98::MachineConfig config;
  config.mouse = mouse != 0;
  config.virtualClock = scripted != 0;
  config.drives = {{'A', kDriveA}};
  struct stat image {};
  if (::stat(kDriveB, &image) == 0 && S_ISREG(image.st_mode)) config.drives.push_back({'B', kDriveB});
  pc98::Machine machine(config);
  web::WebHost host(machine.font(), std::move(script));
  machine.setHost(&host);
  const int status = frontend::runProgram(machine, viewer::runViewer);
  host.finish(machine);
  machine.setHost(nullptr);
  return status;
}

// The keys the program takes, by their place, so that the page keeps them from the browser.
extern "C" EMSCRIPTEN_KEEPALIVE const char* mv_key_places() {
  static const std::string json = frontend::keyPlacesJson();
  return json.c_str();
}
