#pragma once
// The machine's front-end in a window. The program polls its input in tight loops; each poll that
// finds nothing comes here. While input the program has not looked at is about, the call returns
// at once; otherwise it shows the screen and sleeps in SDL until an event or the next blink phase,
// so a waiting viewer costs no processor.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "frontend/common/EagerIdles.h"
#include "frontend/common/Outputs.h"
#include "frontend/common/Player.h"
#include "frontend/common/Recorder.h"
#include "frontend/common/ScreenGuide.h"
#include "frontend/window/WindowBuzzer.h"
#include "frontend/window/WindowDisplay.h"
#include "frontend/window/WindowInput.h"
#include "frontend/window/WindowSignals.h"
#include "pc98/DisplayPicture.h"
#include "pc98/Host.h"

union SDL_Event;

namespace frontend {

class WindowHost : public pc98::Host {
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

 private:
  bool replay(pc98::Machine& machine);
  // Sleeps until untilMs (none: for ever) or, with stopOnInput, until input arrives.
  void wait(pc98::Machine& machine, std::optional<uint64_t> untilMs, bool stopOnInput);
  bool pollEvents(pc98::Machine& machine);
  bool handle(const SDL_Event& event, pc98::Machine& machine);
  void compose(const pc98::Machine& machine, uint64_t nowMs);
  void showIfDue(pc98::Machine& machine);
  void updateTitle();
  // The English panel and the title follow the screen the program shows.
  void follow(const ScreenGuide& guide);
  void togglePanel();

  WindowDisplay& display_;
  WindowBuzzer& buzzer_;
  HostOutputs& outputs_;
  ScriptPlayer* player_;
  const StopSignals& signals_;
  WindowInput input_;
  Recorder* recorder_ = nullptr;
  std::unique_ptr<pc98::ScreenPixels> frame_;
  uint64_t shownAtMs_ = 0;
  EagerIdles eagerIdles_;
  std::string lastPage_;
  std::string lostInTitle_;
  bool capturedInTitle_ = false;
  Screen screenInTitle_ = Screen::Starting;
};

}  // namespace frontend
