#pragma once
// The machine's front end in a window: the SDL side of the real-time host (RealTimeHost.h), with
// what only the window has: its title, the outputs it writes, a script replayed first and the
// recording of the person's input.
#include <SDL_events.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "frontend/common/Outputs.h"
#include "frontend/common/Player.h"
#include "frontend/common/RealTimeHost.h"
#include "frontend/common/Recorder.h"
#include "frontend/common/ScreenGuide.h"
#include "frontend/window/WindowBuzzer.h"
#include "frontend/window/WindowDisplay.h"
#include "frontend/window/WindowInput.h"
#include "frontend/window/WindowSignals.h"
#include "pc98/Host.h"

namespace frontend {

class WindowHost : public pc98::Host, private HostPlatform {
 public:
  // player: the script to replay first, or none. signals: what an SDL_QUIT ends the run with.
  WindowHost(WindowDisplay& display, WindowBuzzer& buzzer, HostOutputs& outputs, ScriptPlayer* player,
             const StopSignals& signals);

  void idle(pc98::Machine& machine) override;
  void sleepUntil(pc98::Machine& machine, uint64_t deadlineMs) override;
  void buzzer(pc98::Machine& machine, bool on) override;
  void printerByte(uint8_t byte) override { outputs_.printerByte(byte); }
  void serialByte(uint8_t byte) override { outputs_.serialByte(byte); }
  void consoleText(std::string_view utf8) override { outputs_.consoleText(utf8); }

  // What the person does from now on is told to `recorder` too (--record).
  void record(Recorder* recorder);

  // A printed page was written: the title names it.
  void pagePrinted(const std::filesystem::path& file);
  // Once the sound device has been asked for: a run without one says so.
  void noteSound();

 private:
  void waitForInput(pc98::Machine& machine, int timeoutMs) override;
  bool inputWaiting() const override { return !inbox_.empty(); }
  bool deliverInput(pc98::Machine& machine) override;
  void present(const pc98::Machine& machine, const pc98::ScreenPixels& frame) override;
  void tone(uint64_t lengthMs) override { buzzer_.tone(lengthMs); }

  bool replay(pc98::Machine& machine);
  // SDL's events: the window's own are taken at once, the person's input into the inbox.
  void takeEvents();
  void updateTitle();
  // The English panel and the title follow the screen the program shows.
  void follow(const ScreenGuide& guide);
  void togglePanel();

  WindowDisplay& display_;
  WindowBuzzer& buzzer_;
  HostOutputs& outputs_;
  ScriptPlayer* player_;
  const StopSignals& signals_;
  RealTimeHost realTime_;
  WindowInput input_;
  std::vector<SDL_Event> inbox_;
  Recorder* recorder_ = nullptr;
  std::string lastPage_;
  std::string lostInTitle_;
  bool capturedInTitle_ = false;
  Screen screenInTitle_ = Screen::Starting;
};

}  // namespace frontend
