#include "frontend/common/Recorder.h"

#include "frontend/common/KeyMap.h"
#include "pc98/Keyboard.h"
#include "pc98/Machine.h"
#include "pc98/Mouse.h"
#include "pc98/Sjis.h"

namespace frontend {

namespace {

// Shorter pauses are the person's pace at the keys, and would only clutter the script.
constexpr uint64_t kShortestWaitMs = 100;

std::string modifiers(bool shift, bool ctrl) {
  return std::string(shift ? "SHIFT+" : "") + (ctrl ? "CTRL+" : "");
}

// The item that types this (scan code, character code) as the window typed it.
std::string itemOf(uint8_t scan, uint8_t character, bool shift, bool ctrl) {
  if (const auto name = nameOfKey({scan, character})) return modifiers(shift, ctrl) + *name;
  const auto keyOf = [](uint8_t c) { return scanOfCharacter(c); };
  if (character < 0x20 && keyOf(character + 0x40) == scan)
    return modifiers(shift, true) + static_cast<char>(character + 0x40);
  if (keyOf(character) == scan) {
    if (character == '"') return "QUOTE";
    return '"' + pc98::sjisToUtf8(std::string(1, static_cast<char>(character))) + '"';
  }
  // The window types nothing else; should it, the script says so rather than type another key.
  return "# a key the script cannot type: scan " + std::to_string(scan) + ", character " +
         std::to_string(character);
}

}  // namespace

bool Recorder::open(const std::filesystem::path& file, OutputFile::Lost lost, std::string& error) {
  if (!file_.open("the recording", file, "w", std::move(lost), error)) return false;
  open_ = true;
  file_.put(
      "# mriview --record: replay with mriview --headless --script FILE (and the same --drive options)\n");
  file_.flush();
  return true;
}

void Recorder::typed(uint8_t scan, uint8_t character, bool shift, bool ctrl) {
  if (open_) typed_.push_back({itemOf(scan, character, shift, ctrl), 1, takePause()});
}

void Recorder::typedPair(uint8_t lead, uint8_t trail) {
  if (!open_) return;
  const std::string sjis{static_cast<char>(lead), static_cast<char>(trail)};
  typed_.push_back({'"' + pc98::sjisToUtf8(sjis) + '"', 2, takePause()});
}

void Recorder::tapped(uint8_t scan) {
  if (open_) write(takePause(), itemOf(scan, 0, false, false));
}

void Recorder::moved(int dxMickeys, int dyMickeys) {
  if (!open_) return;
  if (!mouse_.empty() && mouse_.back().item.empty()) {
    mouse_.back().dx += dxMickeys;
    mouse_.back().dy += dyMickeys;
    return;
  }
  mouse_.push_back({"", dxMickeys, dyMickeys, takePause()});
}

void Recorder::button(bool left, ButtonAction action) {
  if (!open_) return;
  const std::string side = left ? "left" : "right";
  // A press the program has not seen, let go again: the window made it a click.
  if (action == ButtonAction::Click && !mouse_.empty() && mouse_.back().item == "press " + side) {
    mouse_.back().item = "click " + side;
    return;
  }
  const char* verb = action == ButtonAction::Click   ? "click "
                     : action == ButtonAction::Press ? "press "
                                                     : "release ";
  mouse_.push_back({verb + side, 0, 0, takePause()});
}

void Recorder::account(pc98::Machine& machine) {
  if (!open_) return;
  accountKeys(machine);
  accountMouse(machine);
}

void Recorder::accountKeys(pc98::Machine& machine) {
  const auto& keyboard = machine.keyboard();
  int taken = static_cast<int>(keyboard.taken() - takenSeen_) - bytesOwed_;
  takenSeen_ = keyboard.taken();
  bytesOwed_ = 0;
  std::vector<Typed> read;
  while (taken > 0 && !typed_.empty()) {
    taken -= typed_.front().bytes;
    read.push_back(typed_.front());
    typed_.pop_front();
  }
  bytesOwed_ = taken < 0 ? -taken : 0;
  // What is left beyond the keys still in the buffer was dropped by an emptying.
  int inBuffer = keyboard.count() - bytesOwed_;
  int bytesLeft = 0;
  for (const Typed& t : typed_) bytesLeft += t.bytes;
  while (!typed_.empty() && bytesLeft > inBuffer) {
    bytesLeft -= typed_.front().bytes;
    carriedPauseMs_ += typed_.front().pauseMs;
    typed_.pop_front();
  }
  if (read.empty()) return;
  uint64_t pauseMs = 0;
  std::string item = read.size() > 1 ? "together" : "";
  for (const Typed& t : read) {
    pauseMs += t.pauseMs;
    item += (item.empty() ? "" : " ") + t.item;
  }
  write(pauseMs, item);
}

void Recorder::accountMouse(pc98::Machine& machine) {
  if (machine.mouse().reads() == mouseReadsSeen_) return;
  mouseReadsSeen_ = machine.mouse().reads();
  for (const MouseInput& input : mouse_) {
    if (!input.item.empty())
      write(input.pauseMs, input.item);
    else if (input.dx != 0 || input.dy != 0)
      write(input.pauseMs, "mouse " + std::to_string(input.dx) + " " + std::to_string(input.dy));
  }
  mouse_.clear();
}

void Recorder::skipTo(pc98::Machine& machine) {
  takenSeen_ = machine.keyboard().taken();
  mouseReadsSeen_ = machine.mouse().reads();
  pauseMs_ = 0;
}

void Recorder::finish(pc98::Machine& machine) {
  if (!open_) return;
  account(machine);
  file_.close();
  open_ = false;
}

uint64_t Recorder::takePause() {
  const uint64_t ms = pauseMs_ + carriedPauseMs_;
  pauseMs_ = carriedPauseMs_ = 0;
  return ms;
}

void Recorder::write(uint64_t pauseMs, const std::string& item) {
  std::string lines;
  if (pauseMs >= kShortestWaitMs) lines = "wait " + std::to_string(pauseMs) + "\n";
  file_.put(lines + item + "\n");
  file_.flush();
}

}  // namespace frontend
