#pragma once
// What the person does in the window, written as a script (--record) that replays headless to
// the same screens. The headless runner hands an item over when the program waits and the last
// one has been taken, so input is written as the program took it: the keys it read from the
// buffer in one stretch of running as one item (`together` when several), keys an emptying of
// the buffer dropped unread not at all (the program never saw them), mouse motion and buttons
// once the program has read the mouse after them. The time the program sat waiting for the
// person before an input becomes a `wait` in front of it. Each line goes to the file as it is
// written, so a run that ends abruptly leaves what was taken so far.
#include <cstdint>
#include <deque>
#include <filesystem>
#include <string>
#include <vector>

#include "frontend/common/OutputFile.h"
#include "frontend/common/Script.h"

namespace pc98 {
class Machine;
}

namespace frontend {

class Recorder {
 public:
  // False with `error` set when the file cannot be made.
  bool open(const std::filesystem::path& file, OutputFile::Lost lost, std::string& error);

  // What the window hands the machine. typed: one key or character entered into the buffer
  // (shift, ctrl: those keys were down); typedPair: a two-byte character's bytes, entered together.
  void typed(uint8_t scan, uint8_t character, bool shift, bool ctrl);
  void typedPair(uint8_t lead, uint8_t trail);
  // STOP or COPY pressed: they never enter the buffer, and are written at once.
  void tapped(uint8_t scan);
  void moved(int dxMickeys, int dyMickeys);
  void button(bool left, ButtonAction action);
  // The program waited this long for the person.
  void paused(uint64_t ms) { pauseMs_ += ms; }

  // The program stopped to wait (or to sleep): what it has taken since the last call is written.
  void account(pc98::Machine& machine);
  // Input that others gave the machine (a --script replayed first) is not the person's.
  void skipTo(pc98::Machine& machine);
  // The run is over: the last input taken is written and the file closed.
  void finish(pc98::Machine& machine);

 private:
  struct Typed {
    std::string item;
    int bytes = 1;
    uint64_t pauseMs = 0;
  };
  struct MouseInput {
    std::string item;  // a button's, or empty for motion
    int dx = 0, dy = 0;
    uint64_t pauseMs = 0;
  };

  void accountKeys(pc98::Machine& machine);
  void accountMouse(pc98::Machine& machine);
  uint64_t takePause();
  void write(uint64_t pauseMs, const std::string& item);

  OutputFile file_;
  bool open_ = false;
  uint64_t pauseMs_ = 0;
  uint64_t carriedPauseMs_ = 0;  // of input the program dropped unread
  std::deque<Typed> typed_;      // in the buffer, the person's, oldest first
  uint64_t takenSeen_ = 0;
  int bytesOwed_ = 0;  // the second bytes of pairs written once their first was taken
  std::vector<MouseInput> mouse_;
  uint64_t mouseReadsSeen_ = 0;
};

}  // namespace frontend
