#pragma once
// The graphics display controller and the display mode: which page is shown, which is drawn, the
// 8- or 16-colour mode.
#include <cstdint>

#include "pc98/Screen.h"

namespace pc98 {

class Memory;
class PortBus;

struct DisplayState {
  bool analog16 = false;     // port 6Ah: 1 analog 16-colour mode, 0 the 8-colour mode
  bool graphicsOn = false;   // display controller started (0Dh) or blanked (0Ch)
  int shownPage = 0;         // port A4h
  uint8_t modeFlipFlop = 0;  // last value written to port 68h
};

class Display {
 public:
  static constexpr uint16_t kStatusPort = 0xA0;   // read: the controller's status
  static constexpr uint16_t kCommandPort = 0xA2;  // write: its command
  static constexpr uint16_t kShownPagePort = 0xA4;
  static constexpr uint16_t kDrawingPagePort = 0xA6;
  static constexpr uint16_t kModeFlipFlopPort = 0x68;
  static constexpr uint16_t kColourModePort = 0x6A;
  static constexpr uint8_t kStart = 0x0D;  // commands
  static constexpr uint8_t kStop = 0x0C;
  static constexpr uint8_t kMemorySwitchWriteOn = 0x0D;  // mode flip-flop values
  static constexpr uint8_t kMemorySwitchWriteOff = 0x0C;
  static constexpr uint8_t kDigital8 = 0x00;  // colour modes
  static constexpr uint8_t kAnalog16 = 0x01;

  Display(PortBus& ports, Memory& memory);

  const DisplayState& state() const { return state_; }

 private:
  void command(uint8_t value);
  void colourMode(uint8_t value);

  Memory& memory_;
  DisplayState state_;
};

}  // namespace pc98
