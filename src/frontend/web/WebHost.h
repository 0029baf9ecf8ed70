#pragma once
// The machine's front end in a web page. The program polls its input in tight loops; each poll
// that finds nothing comes here. While input the program has not looked at is about, the call
// returns at once; otherwise it shows the screen and sleeps (returning to the browser) until the
// page has an event or the next blink phase is due, so a waiting viewer costs the page nothing.
//
// With a script the machine runs on the virtual clock and takes only the script's input, as the
// headless runner does; the page still sees a frame now and then.
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "frontend/common/EagerIdles.h"
#include "frontend/common/HostInput.h"
#include "frontend/common/Player.h"
#include "frontend/web/PageEvent.h"
#include "pc98/CharacterGenerator.h"
#include "pc98/DisplayPicture.h"
#include "pc98/Host.h"
#include "pc98/PrinterPaper.h"

namespace web {

class WebHost : public pc98::Host, public frontend::CaptureSink {
 public:
  // script: what to play on the virtual clock, or none for the person.
  WebHost(const pc98::CharacterGenerator& font, std::optional<frontend::Script> script);

  void idle(pc98::Machine& machine) override;
  void sleepUntil(pc98::Machine& machine, uint64_t deadlineMs) override;
  void buzzer(pc98::Machine& machine, bool on) override;
  void printerByte(uint8_t byte) override { printer_.receive(byte); }
  void consoleText(std::string_view utf8) override;
  // A script's shots and dumps go to the page, which keeps them under their names.
  bool shot(const std::string& path, const pc98::ScreenPixels& pixels, std::string& error) override;
  bool dump(const std::string& path, const std::string& json, std::string& error) override;

  // The run is over: the part page still in the printer comes out, the last frame is shown.
  void finish(pc98::Machine& machine);

 private:
  void scripted(pc98::Machine& machine);
  // Sleeps until untilMs (none: for ever) or, with stopOnInput, until input arrives.
  void wait(pc98::Machine& machine, std::optional<uint64_t> untilMs, bool stopOnInput);
  // The page's events: its requests are taken at once, the person's input into the inbox.
  void takeEvents();
  // The inbox to the program; true when it has new input.
  bool deliver(pc98::Machine& machine);
  bool handle(const PageEvent& event, pc98::Machine& machine);
  bool request(const PageEvent& event);
  void answerRequests(const pc98::Machine& machine);
  void present(const pc98::Machine& machine, uint64_t nowMs);
  void showIfDue(pc98::Machine& machine);

  std::optional<frontend::ScriptPlayer> player_;
  frontend::HostInput input_;
  pc98::PrinterPaper printer_;
  std::unique_ptr<pc98::ScreenPixels> frame_;
  std::unique_ptr<pc98::ScreenPixels> rgba_;
  std::deque<PageEvent> inbox_;
  std::vector<PageEventKind> requests_;  // the page's, waiting for the program to settle
  std::string shownText_;
  uint64_t shownAtMs_ = 0;
  double yieldedAtMs_ = 0;  // wall time, for a script's pauses
  frontend::EagerIdles eagerIdles_;
  uint64_t toneFromMs_ = 0;
  bool tonePlanned_ = false;
};

}  // namespace web
