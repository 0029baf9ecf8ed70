#pragma once
// A fresh machine with the program's layers that draw (driver, device library, graphics interface,
// plot package, hard copy), a host that hands over one scripted step whenever the program waits with an empty
// keyboard, and readers for text cells and pixels.
#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <string>
#include <string_view>

#include "MachineRig.h"
#include "pc98/Host.h"
#include "pc98/Keyboard.h"
#include "pc98/Machine.h"
#include "pc98/Mouse.h"
#include "pc98/Screen.h"
#include "viewer/Program.h"

namespace screentest {

using Step = std::function<void(pc98::Machine&)>;

class ScriptHost : public pc98::Host {
 public:
  void idle(pc98::Machine& machine) override {
    if (!machine.keyboard().empty()) return;
    if (steps.empty()) throw pc98::Halt{3};
    Step step = std::move(steps.front());
    steps.pop_front();
    step(machine);
  }
  std::deque<Step> steps;
};

// GET_KEY samples SHIFT and CTRL before it looks for a key, so a modifier goes down (and up) in
// a step of its own, before the key it modifies.
inline Step hold(uint8_t scan) {
  return [=](pc98::Machine& m) { m.keyboard().hold(scan); };
}
inline Step release(uint8_t scan) {
  return [=](pc98::Machine& m) { m.keyboard().release(scan); };
}

// A named key: its code is scan × 256; ESC and RET carry their control characters.
inline Step key(int32_t keyCode) {
  return [=](pc98::Machine& m) {
    auto scan = static_cast<uint8_t>(keyCode >> 8);
    if (keyCode == device::KEY_ESC) {
      m.keyboard().type(0x00, 0x1B);
    } else if (keyCode == device::KEY_COPY || keyCode == device::KEY_STOP) {
      m.keyboard().tap(scan);
    } else {
      m.keyboard().type(scan, keyCode == device::KEY_RET ? 0x0D : 0x00);
    }
  };
}
// Characters reach the buffer all at once, as an input method delivers them.
inline Step typed(std::string_view bytes) {
  return [=](pc98::Machine& m) {
    for (char c : bytes) m.keyboard().type(pc98::scan::kXfer, static_cast<uint8_t>(c));
  };
}
inline Step mouseClick(bool left) {
  return [=](pc98::Machine& m) { m.mouse().click(left); };
}
inline Step mouseMove(int dyMickeys) {
  return [=](pc98::Machine& m) { m.mouse().move(0, dyMickeys); };
}

// Text cells read straight from text memory, rows and columns 1-based.
inline uint16_t textCode(const pc98::Machine& m, int row, int column) {
  return testrig::readWord(m, pc98::AddressMap::kTextCodes + pc98::AddressMap::textCell(row - 1, column - 1));
}
inline uint8_t textAttribute(const pc98::Machine& m, int row, int column) {
  return testrig::readByte(m, pc98::AddressMap::kTextAttributes + pc98::AddressMap::textCell(row - 1, column - 1));
}
// The single-byte characters of one row, columns first to last.
inline std::string textRow(const pc98::Machine& m, int r, int first = 1, int last = 80) {
  std::string s;
  for (int c = first; c <= last; ++c) s += static_cast<char>(textCode(m, r, c) & 0xFF);
  return s;
}

// Layers: the stage of the program's layers the test needs, the drawing layers or one above.
template <class Layers = viewer::DrawingLayers>
struct ScreenOn : testrig::MachineWith<ScriptHost>, Layers {
  ScreenOn() : Layers(machine) {}

  void script(std::initializer_list<Step> steps) { host.steps.insert(host.steps.end(), steps); }

  uint16_t code(int row, int column) const { return screentest::textCode(machine, row, column); }
  uint8_t attribute(int row, int column) const { return screentest::textAttribute(machine, row, column); }
  std::string row(int r, int first = 1, int last = 80) const {
    return screentest::textRow(machine, r, first, last);
  }
  // Colour index of a pixel of page 0 or 1, at screen row sy (0 at the top).
  int pixel(int page, int x, int sy) const {
    int colour = 0;
    for (int p = 0; p < 4; ++p) {
      const uint8_t byte = testrig::plane(machine, page, p)[sy * pc98::kPlaneRowBytes + x / 8];
      if (byte & (0x80 >> (x % 8))) colour |= 1 << p;
    }
    return colour;
  }
};

using Screen = ScreenOn<>;

}  // namespace screentest
