#pragma once
// A fresh machine with the program's layers up to the device library per test, and a host that feeds scripted
// input at the program's idle points.
#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "MachineRig.h"
#include "pc98/Host.h"
#include "pc98/Keyboard.h"
#include "pc98/Machine.h"
#include "viewer/Program.h"

namespace devicetest {

using Step = std::function<void(pc98::Machine&)>;

// Hands over one step per idle point, once the keys of the previous step have been read (as a
// person who types one key at a time); out of steps, it stops the program with status 3.
class ScriptHost : public pc98::Host {
 public:
  void idle(pc98::Machine& machine) override {
    ++idles;
    if (onIdle) onIdle(machine);
    if (!machine.keyboard().empty()) return;
    if (steps.empty()) throw pc98::Halt{3};
    Step step = std::move(steps.front());
    steps.pop_front();
    step(machine);
  }
  void printerByte(uint8_t byte) override { printed.push_back(byte); }
  void consoleText(std::string_view text) override { console += text; }

  std::deque<Step> steps;
  std::function<void(pc98::Machine&)> onIdle;
  int idles = 0;
  std::vector<uint8_t> printed;
  std::string console;
};

struct Device : testrig::MachineWith<ScriptHost>, viewer::DeviceLayers {
  explicit Device(pc98::MachineConfig config = {}) : MachineWith(config), DeviceLayers(machine) {}
  uint16_t code(int row, int column) const {
    return testrig::readWord(machine, pc98::AddressMap::kTextCodes + pc98::AddressMap::textCell(row - 1, column - 1));
  }
  uint16_t attribute(int row, int column) const {
    return testrig::readWord(machine, pc98::AddressMap::kTextAttributes +
                                   pc98::AddressMap::textCell(row - 1, column - 1));
  }
  // Fills the whole text screen with distinct codes so that moves and blanks show.
  void fillScreen() {
    for (int row = 1; row <= 25; ++row)
      for (int column = 1; column <= 80; ++column) {
        const uint32_t offset = pc98::AddressMap::textCell(row - 1, column - 1);
        testrig::writeWord(machine, pc98::AddressMap::kTextCodes + offset,
                                 static_cast<uint16_t>(row * 256 + column));
        testrig::writeWord(machine, pc98::AddressMap::kTextAttributes + offset, 0x41);
      }
  }
  int cursorRow() const { return device.textState().cursorRow; }
  int cursorColumn() const { return device.textState().cursorColumn; }
  uint16_t hardwareCursorOf(int row, int column) const {
    return static_cast<uint16_t>(pc98::AddressMap::textCell(row - 1, column - 1));
  }
};

}  // namespace devicetest
