#pragma once
// The palette registers at A8h–AEh. In the analog 16-colour mode A8h picks an entry and AAh, ACh,
// AEh set its green, red and blue; in the 8-colour mode each port holds a pair of 3-bit entries.
#include <array>
#include <cstdint>

namespace pc98 {

class PortBus;
struct DisplayState;

struct Rgb4 {
  uint8_t r = 0, g = 0, b = 0;  // 0–15 each
};

struct PaletteState {
  uint8_t index = 0;  // port A8h in the analog mode
  std::array<Rgb4, 16> analog{};
  std::array<uint8_t, 4> digital{0x37, 0x15, 0x26, 0x04};  // ports A8h–AEh, 8-colour mode
};

class Palette {
 public:
  static constexpr std::array<uint16_t, 4> kPorts{0xA8, 0xAA, 0xAC, 0xAE};

  // The colour mode the display is in decides what a write means.
  Palette(PortBus& ports, const DisplayState& display);

  const PaletteState& state() const { return state_; }

 private:
  void write(int port, uint8_t value);

  const DisplayState& display_;
  PaletteState state_;
};

}  // namespace pc98
