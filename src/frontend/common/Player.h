#pragma once
// Plays a script into the machine, one step each time the program waits for input, as a person
// who types one key at a time. Used by the headless runner and, before the person takes over,
// by the window.
#include <cstdint>
#include <optional>
#include <set>
#include <stdexcept>
#include <vector>

#include "frontend/common/Captures.h"
#include "frontend/common/Script.h"

namespace pc98 {
class Machine;
}

namespace frontend {

// A host failure during the run (a screenshot or dump that cannot be written).
class HostError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class ScriptPlayer {
 public:
  enum class Result { Delivered, Pending, Exhausted };

  // captures: where the script's shots and dumps go.
  ScriptPlayer(Script script, CaptureSink& captures) : script_(std::move(script)), captures_(captures) {}

  // At an idle of the program. Hands over the next input step once every earlier step has been
  // taken by the program; shots and dumps are made on the way. Exhausted: nothing is left and
  // everything was taken. Throws HostError when a shot or dump cannot be written; the step is
  // behind then, so the next call goes on with the rest.
  Result onIdle(pc98::Machine& machine);
  // With a real clock a `wait` step holds the script until then; the window sleeps till it.
  uint64_t resumeAtMs() const { return resumeAtMs_; }

 private:
  // A program that stops reading its input would hold the script for ever; after this many
  // idles without the last step being taken, the next one comes anyway.
  static constexpr int kStallIdles = 1000;

  bool settled(pc98::Machine& machine) const;
  bool awaitsMouseRead(pc98::Machine& machine) const;
  Result delivered();
  void releaseModifiers(pc98::Machine& machine);
  void deliver(pc98::Machine& machine, const Step& step);
  // True when SHIFT/CTRL for the step had to go down first.
  bool pressModifiers(pc98::Machine& machine, const Step& step);
  void typeKeys(pc98::Machine& machine, const Step& step);
  void capture(const pc98::Machine& machine, const Step& step) const;

  Script script_;
  CaptureSink& captures_;
  size_t next_ = 0;
  int stalledIdles_ = 0;
  std::vector<uint8_t> taps_;       // state-only keys that the program has not seen yet
  std::vector<uint8_t> modifiers_;  // SHIFT/CTRL held for the last keys
  bool modifiersAhead_ = false;     // down, their keys not typed yet
  std::set<uint8_t> held_;          // keys down through `hold`
  bool mouseUnseen_ = false;
  // The program's mouse reads when the last step was found taken: a button changes only once the
  // program has looked at the mouse again, so each press and release is seen for itself.
  std::optional<uint64_t> readsWhenTaken_;
  uint64_t resumeAtMs_ = 0;
};

}  // namespace frontend
