#pragma once
// The pacing that the window and the page share, on the real clock for a person. The program
// polls its input in tight loops; each poll that finds nothing comes to idle(). While input the
// program has not looked at is about, the call returns at once; otherwise the screen is shown and
// the front end sleeps until input comes or the next blink phase is due, so a waiting viewer costs
// no processor. While the program is busy with input it has been given, the screen follows at
// about 60 Hz. A beep's tone is played once its length is known.
//
// What differs between the front ends is their HostPlatform: how they sleep, take the person's
// input and hand it over, show a picture and sound a tone.
#include <cstdint>
#include <memory>
#include <optional>

#include "frontend/common/EagerIdles.h"
#include "frontend/common/HostInput.h"
#include "pc98/DisplayPicture.h"

namespace pc98 {
class Machine;
}

namespace frontend {

class HostPlatform {
 public:
  virtual ~HostPlatform() = default;
  // Sleeps until input comes or timeoutMs passes (-1: no timeout). The input waits for
  // deliverInput; the platform's own events (the window closed, a page's request) are taken here.
  virtual void waitForInput(pc98::Machine& machine, int timeoutMs) = 0;
  // Input has come that deliverInput has not handed over yet.
  virtual bool inputWaiting() const = 0;
  // Takes what has come, without sleeping, and hands the input to the machine; true when the
  // program has new input.
  virtual bool deliverInput(pc98::Machine& machine) = 0;
  virtual void present(const pc98::Machine& machine, const pc98::ScreenPixels& frame) = 0;
  virtual void tone(uint64_t lengthMs) = 0;
};

class RealTimeHost {
 public:
  explicit RealTimeHost(HostPlatform& platform);

  // The platform's keys and mouse go in through this.
  HostInput& input() { return input_; }

  // The program found no input. Returns how long it waited for the person (0: not at all).
  uint64_t idle(pc98::Machine& machine);
  // The program sleeps until deadlineMs on the buzzer's timer, which has given the tone its length.
  void sleepUntil(pc98::Machine& machine, uint64_t deadlineMs);
  void buzzer(pc98::Machine& machine, bool on);
  // Sleeps until untilMs, showing the screen as it blinks; input waits for the next delivery.
  void waitUntil(pc98::Machine& machine, uint64_t untilMs) { wait(machine, untilMs, false); }
  // Shows the screen when a frame is due.
  void showIfDue(pc98::Machine& machine);
  // Shows the screen now.
  void show(pc98::Machine& machine);

 private:
  // Sleeps until untilMs (none: for ever) or, with stopOnInput, until input comes.
  void wait(pc98::Machine& machine, std::optional<uint64_t> untilMs, bool stopOnInput);
  void show(pc98::Machine& machine, uint64_t nowMs);

  HostPlatform& platform_;
  HostInput input_;
  EagerIdles eagerIdles_;
  std::unique_ptr<pc98::ScreenPixels> frame_;
  uint64_t shownAtMs_ = 0;
  uint64_t toneFromMs_ = 0;
  bool toneKnown_ = true;  // the sounding tone's length has gone to the platform
};

}  // namespace frontend
