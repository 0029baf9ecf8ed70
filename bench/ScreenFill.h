#pragma once
// The screen the compositor benchmarks draw (here and in the web page's): every pixel of both
// planes set in a pattern, every cell of the 25-line text screen a coloured character; `text`
// false leaves the cells blank, the common case between menus.
#include "pc98/Console.h"
#include "pc98/Display.h"
#include "pc98/Machine.h"
#include "pc98/Memory.h"

namespace bench {

inline void fillScreen(pc98::Machine& m, bool text) {
  m.out8(pc98::Display::kColourModePort, pc98::Display::kAnalog16);
  m.out8(pc98::Display::kCommandPort, pc98::Display::kStart);
  m.console().putString("\x1B[>3h$");
  for (int p = 0; p < 4; ++p)
    for (uint32_t i = 0; i < pc98::AddressMap::kPlaneBytes; ++i)
      m.memory().plane(0, p)[i] = static_cast<uint8_t>(i * (p + 3));
  for (int cell = 0; cell < 80 * 25; ++cell) {
    const uint16_t code = text ? static_cast<uint16_t>('!' + cell % 90) : ' ';
    m.memory().write16(pc98::AddressMap::kTextCodes + 2 * cell, code);
    m.memory().write8(pc98::AddressMap::kTextAttributes + 2 * cell, static_cast<uint8_t>(0x21 | (cell % 7) << 5));
  }
}

}  // namespace bench
