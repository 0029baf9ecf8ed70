#pragma once
// The input script of the headless runner: parsed into steps, one step per idle of the program.
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace frontend {

struct KeyStroke {
  uint8_t scan = 0;
  uint8_t character = 0;
  bool buffered = true;  // false: the key-state table only (STOP, COPY)
  bool shift = false;
  bool ctrl = false;
  bool operator==(const KeyStroke&) const = default;
};

enum class StepKind { Keys, Hold, Release, MouseMove, MouseButton, Wait, Shot, Dump };
enum class ButtonAction { Click, Press, Release };

struct Step {
  StepKind kind = StepKind::Keys;
  int line = 0;
  std::vector<KeyStroke> keys;  // Keys: all reach the keyboard at once
  uint8_t scan = 0;             // Hold, Release
  int dxMickeys = 0, dyMickeys = 0;
  bool left = true;  // MouseButton
  ButtonAction action = ButtonAction::Click;
  uint32_t waitMs = 0;
  std::string path;  // Shot, Dump
};

using Script = std::vector<Step>;

class ScriptError : public std::runtime_error {
 public:
  ScriptError(int line, const std::string& message)
      : std::runtime_error("line " + std::to_string(line) + ": " + message), line_(line) {}
  int line() const { return line_; }

 private:
  int line_;
};

// Throws ScriptError at the first bad item.
Script parseScript(std::string_view text);

// Script bytes as a message may show them on a terminal: control characters (C0, DEL, C1) and
// bytes that are not UTF-8 become \xNN.
std::string printable(std::string_view bytes);

}  // namespace frontend
