#pragma once
// The machine's front end in a web page: the page's side of the real-time host (RealTimeHost.h),
// whose sleep returns to the browser, with what only the page has: its requests for the screen and
// the state, the printer's pages, and scripts.
//
// With a script the machine runs on the virtual clock and takes only the script's input, as the
// headless runner does; the page still sees a frame now and then.
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "frontend/common/Player.h"
#include "frontend/common/RealTimeHost.h"
#include "frontend/web/PageEvent.h"
#include "pc98/CharacterGenerator.h"
#include "pc98/DisplayPicture.h"
#include "pc98/Host.h"
#include "pc98/PrinterPaper.h"

namespace web {

class WebHost : public pc98::Host, public frontend::CaptureSink, private frontend::HostPlatform {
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
  void waitForInput(pc98::Machine& machine, int timeoutMs) override;
  bool inputWaiting() const override { return !inbox_.empty(); }
  bool deliverInput(pc98::Machine& machine) override;
  void present(const pc98::Machine& machine, const pc98::ScreenPixels& frame) override;
  void tone(uint64_t lengthMs) override;

  void scripted(pc98::Machine& machine);
  // The page's events: its requests are taken at once, the person's input into the inbox.
  void takeEvents();
  bool handle(const PageEvent& event, pc98::Machine& machine);
  bool request(const PageEvent& event);
  void answerRequests(const pc98::Machine& machine);

  std::optional<frontend::ScriptPlayer> player_;
  frontend::RealTimeHost realTime_;
  frontend::HostInput& input_;
  pc98::PrinterPaper printer_;
  std::unique_ptr<pc98::ScreenPixels> rgba_;
  std::deque<PageEvent> inbox_;
  std::vector<PageEventKind> requests_;  // the page's, waiting for the program to settle
  std::string shownText_;
  double yieldedAtMs_ = 0;  // wall time, for a script's pauses
};

}  // namespace web
