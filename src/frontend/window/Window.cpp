/*
 * Runs the program in an SDL window on the real clock, with input from the person or a script.
 * runWindow first loads the script, then starts SDL, opens the display and sets up the outputs and
 * any recording; a failure in these ends it with a message and kExitHostError. The objects are
 * locals that refer to one another, so their order of declaration matters. After the run the host
 * is detached, the recorder finished, and outputs.finish gives the exit status.
 */
#include "frontend/window/Window.h"

#include <SDL.h>

#include <iostream>
#include <optional>
#include <string_view>

#include "frontend/common/DataFolder.h"
#include "frontend/common/PrintPages.h"
#include "frontend/window/WindowHost.h"
#include "frontend/window/WindowQuiet.h"
#include "frontend/window/WindowSignals.h"
#include "pc98/CharacterGenerator.h"
#include "pc98/Clock.h"
#include "pc98/Machine.h"
#include "viewer/Main.h"

namespace frontend {

namespace {

// A relative path, so it is taken from the working directory.
const std::filesystem::path kDefaultPrintDir = "mriview-prints";

// SDL falls back on video drivers that show nothing; without a display that would be a window
// nobody can see. Asked for by name (SDL_VIDEODRIVER), they are the person's choice.
bool showsNothing(const char* driver) {
  // A null driver reads as an empty name and so does not count as showing nothing.
  const std::string_view name = driver ? driver : "";
  return !SDL_getenv("SDL_VIDEODRIVER") && (name == "offscreen" || name == "dummy" || name == "evdev");
}

// Holds SDL for a scope. In runWindow it is declared before the display, so SDL_Quit runs after
// the display is destroyed; copying is barred so that one session quits once.
class SdlSession {
 public:
  SdlSession() {
    // Ctrl+C and SIGTERM are StopSignals' to take.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    QuietStderr quiet;
    ok_ = SDL_Init(SDL_INIT_VIDEO) == 0;
  }
  ~SdlSession() { SDL_Quit(); }
  SdlSession(const SdlSession&) = delete;
  SdlSession& operator=(const SdlSession&) = delete;
  bool ok() const { return ok_; }

 private:
  bool ok_ = false;
};

// Which display the environment names, and what SDL had to open it with: what a person needs to
// see to mend it.
std::string displayTried() {
  const char* x = SDL_getenv("DISPLAY");
  const char* wayland = SDL_getenv("WAYLAND_DISPLAY");
  std::string named;
  // A variable set to an empty string counts as unset. DISPLAY=:0 with WAYLAND_DISPLAY=wayland-0
  // gives "DISPLAY=:0, WAYLAND_DISPLAY=wayland-0".
  if (x && *x) named += std::string("DISPLAY=") + x;
  if (wayland && *wayland) named += (named.empty() ? "" : ", ") + std::string("WAYLAND_DISPLAY=") + wayland;
  if (named.empty()) named = "neither DISPLAY nor WAYLAND_DISPLAY is set";
  std::string drivers;
  for (int i = 0; i < SDL_GetNumVideoDrivers(); ++i) {
    const char* driver = SDL_GetVideoDriver(i);
    if (showsNothing(driver)) continue;
    drivers += (drivers.empty() ? "" : ", ") + std::string(driver);
  }
  // A driver chosen by name replaces the list, since SDL then tries that choice and not its
  // built-in ones.
  if (const char* chosen = SDL_getenv("SDL_VIDEODRIVER")) drivers = chosen;
  return named + "; SDL's video drivers tried: " + (drivers.empty() ? "none" : drivers);
}

int noDisplay(const std::string& why) {
  std::string demo = "FILE";
  // The demo is named only if its file exists; otherwise the advice keeps the plain word FILE.
  if (const auto samples = installedSamples(); samples && std::filesystem::exists(*samples / "demo.script"))
    demo = (*samples / "demo.script").string() + " (the demo), or a script of yours";
  std::cerr << "mriview: no display for a window (" << why << "; " << displayTried()
            << "); run it with --headless --script " << demo << '\n';
  return kExitHostError;
}

}  // namespace

int runWindow(const Options& options, const ProgramEntry& entry) {
  Script script;
  std::string error;
  // A bad script is told before SDL starts, so no window flashes up for it.
  if (!loadScript(options.script, script, error)) {
    std::cerr << "mriview: " << error << '\n';
    return kExitHostError;
  }
  StopSignals signals;
  SdlSession sdl;
  // The error text is copied into a string on the way in, before displayTried makes further SDL
  // calls that could replace it.
  if (!sdl.ok()) return noDisplay(SDL_GetError());
  if (showsNothing(SDL_GetCurrentVideoDriver()))
    return noDisplay(std::string("only SDL's ") + SDL_GetCurrentVideoDriver() + " video driver started");
  WindowDisplay display;
  std::string note;
  if (!display.open(options.scale, options.monitorAspect, error, note)) return noDisplay(error);
  std::cerr << note;

  pc98::MachineConfig config = machineConfig(options);
  // Even a script runs on the real clock here, so that it can be watched.
  config.virtualClock = false;
  pc98::Machine machine(config);
  // A lost output shows in the title (WindowHost) and the person goes on.
  HostOutputs outputs(nullptr);
  if (!outputs.open(options, std::nullopt, machine, error)) {
    std::cerr << "mriview: " << error << '\n';
    return kExitHostError;
  }
  WindowBuzzer buzzer;

  CaptureFiles captures;
  std::optional<ScriptPlayer> player;
  if (options.script) player.emplace(std::move(script), captures);
  WindowHost host(display, buzzer, outputs, player ? &*player : nullptr, signals);
  // These callbacks hold outputs and host by reference, so a page may be reported only while both
  // live; that is why the sink is added after the host is made.
  PrintPages::Events events{[&](const std::filesystem::path& file) {
                              outputs.log().page(file);
                              host.pagePrinted(file);
                            },
                            [&](const std::string& message) { outputs.lost(message); }};
  outputs.addPrinterSink(std::make_unique<PrintPages>(
      machine.font(), options.printDir.value_or(kDefaultPrintDir), std::move(events)));

  Recorder recorder;
  if (options.recordFile) {
    if (!recorder.open(
            *options.recordFile, [&](const std::string& message) { outputs.lost(message); }, error)) {
      std::cerr << "mriview: " << error << '\n';
      return kExitHostError;
    }
    // The host gets a recorder only when a recording was asked for and its file opened.
    host.record(&recorder);
  }

  machine.setHost(&host);
  signals.watch();
  const int status = runProgram(machine, entry);
  host.noteSound();
  // Locals are destroyed in reverse order, so machine outlives host and must not keep a pointer to
  // it.
  machine.setHost(nullptr);
  // The recorder was given a callback into outputs, so it finishes before outputs settles the exit
  // status.
  recorder.finish(machine);
  return outputs.finish(status);
}

int runWindow(const Options& options) {
  return runWindow(options, viewer::runViewer);
}

}  // namespace frontend
