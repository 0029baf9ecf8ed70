#include "pc98/Palette.h"

#include "pc98/Display.h"
#include "pc98/PortBus.h"

namespace pc98 {

Palette::Palette(PortBus& ports, const DisplayState& display) : display_(display) {
  // Until a program programs it, the analog palette holds the eight basic colours and their dim
  // halves, as after power-on.
  for (int i = 0; i < 16; ++i) {
    const uint8_t level = i < 8 ? 15 : 7;
    state_.analog[i] = {static_cast<uint8_t>((i & 2) ? level : 0), static_cast<uint8_t>((i & 4) ? level : 0),
                        static_cast<uint8_t>((i & 1) ? level : 0)};
  }
  for (int p = 0; p < 4; ++p) ports.claimWrite(kPorts[p], [this, p](uint8_t v) { write(p, v); });
}

void Palette::write(int port, uint8_t value) {
  if (!display_.analog16) {
    state_.digital[port] = value;
    return;
  }
  Rgb4& entry = state_.analog[state_.index];
  switch (port) {
    case 0:
      state_.index = value & 15;
      break;
    case 1:
      entry.g = value & 15;
      break;
    case 2:
      entry.r = value & 15;
      break;
    default:
      entry.b = value & 15;
      break;
  }
}

}  // namespace pc98
