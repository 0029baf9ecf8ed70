#pragma once
// The narrow interface through which the stand-in machine reaches its front-end (window or
// headless runner). Every member has a do-nothing default so a test can run a bare machine.
#include <cstdint>
#include <string_view>

namespace pc98 {

class Machine;

// Thrown from a wait point to unwind the program: the front-end stopped it (script exhausted,
// window closed) or the program ended through MS-DOS.
struct Halt {
  int status;
};

class Host {
 public:
  virtual ~Host() = default;
  // The program polled its input and found nothing new. The front-end may feed input, present a
  // frame, sleep until something happens, or throw Halt.
  virtual void idle(Machine&) {}
  // The program waits for the clock to reach deadlineMs (the buzzer's timer). A real-time
  // front-end sleeps; the virtual clock has already been moved on.
  virtual void sleepUntil(Machine&, uint64_t /*deadlineMs*/) {}
  virtual void buzzer(Machine&, bool /*on*/) {}
  virtual void printerByte(uint8_t) {}
  virtual void serialByte(uint8_t) {}
  // Console output as UTF-8 (the machine has already put it on the text screen).
  virtual void consoleText(std::string_view) {}
};

}  // namespace pc98
