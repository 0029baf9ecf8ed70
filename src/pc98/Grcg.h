#pragma once
// The graphic charger: its mode at 7Ch (a write also restarts the tile registers) and the four
// tile registers, one per plane, written in turn at 7Eh.
#include <array>
#include <cstdint>

namespace pc98 {

class PortBus;

struct GrcgState {
  uint8_t mode = 0;
  std::array<uint8_t, 4> tile{};
  int tileIndex = 0;
};

class Grcg {
 public:
  static constexpr uint16_t kModePort = 0x7C;
  static constexpr uint16_t kTilePort = 0x7E;
  static constexpr uint8_t kOff = 0x00;  // mode: the charger does not take part

  explicit Grcg(PortBus& ports);

  const GrcgState& state() const { return state_; }

 private:
  GrcgState state_;
};

}  // namespace pc98
