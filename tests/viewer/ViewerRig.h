#pragma once
// A fresh machine with the whole program on it, A: on a folder of the test's own, a host that
// hands over one scripted step whenever the program waits, and readers for the screen.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "pc98/DosTestFolder.h"
#include "pc98/Host.h"
#include "pc98/Screen.h"
#include "plot/ScreenRig.h"
#include "viewer/Program.h"

namespace viewertest {

using namespace screentest;

// Remembers what row 20 showed while the buzzer sounded, and what went to the printer.
struct RigHost : ScriptHost {
  void buzzer(pc98::Machine& machine, bool on) override {
    if (!on) return;
    std::vector<uint16_t> row;
    for (int c = 1; c <= 80; ++c)
      row.push_back(testrig::readWord(machine, pc98::AddressMap::kTextCodes + pc98::AddressMap::textCell(19, c - 1)));
    rowsAtBeep.push_back(row);
  }
  void printerByte(uint8_t) override { ++printerBytes; }
  std::vector<std::vector<uint16_t>> rowsAtBeep;  // the cell codes of row 20
  int printerBytes = 0;
};

inline pc98::MachineConfig configFor(const dostest::TestFolder& folder,
                                     std::vector<pc98::DriveMapping> more) {
  pc98::MachineConfig config;
  config.drives = {{'A', folder.path()}};
  config.drives.insert(config.drives.end(), more.begin(), more.end());
  return config;
}

// One slice file: rows of 256 little-endian samples, sample(r, c) for r < rows.
template <typename Sample>
std::string sliceBytes(int rows, Sample sample) {
  std::string bytes(static_cast<std::size_t>(rows) * 512, '\0');
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < 256; ++c) {
      const auto v = static_cast<uint16_t>(sample(r, c));
      bytes[static_cast<std::size_t>(r * 512 + 2 * c)] = static_cast<char>(v & 0xFF);
      bytes[static_cast<std::size_t>(r * 512 + 2 * c + 1)] = static_cast<char>(v >> 8);
    }
  }
  return bytes;
}

struct Rig {
  // A: is the rig's own folder; more drives may follow.
  explicit Rig(std::vector<pc98::DriveMapping> moreDrives = {})
      : machine(configFor(folder, std::move(moreDrives))),
        program(std::make_unique<viewer::Program>(machine)) {
    machine.setHost(&host);
  }

  viewer::Viewer& viewer() { return program->viewer; }
  // The graphics system and the device library as start-up leaves them, for routines run alone.
  void initialise() { program->plot.GRAPHICS_INIT(4, 1); }
  void script(std::initializer_list<Step> steps) { host.steps.insert(host.steps.end(), steps); }
  // Runs the main program to its end; false when the script ran out first.
  bool run() {
    try {
      viewer().run();
      return true;
    } catch (const pc98::Halt&) {
      return false;
    }
  }

  uint16_t code(int row, int column) const { return screentest::textCode(machine, row, column); }
  uint8_t attribute(int row, int column) const { return screentest::textAttribute(machine, row, column); }
  std::string row(int r, int first = 1, int last = 80) const {
    return screentest::textRow(machine, r, first, last);
  }
  // Colour index at interface coordinates (y up) of the page being drawn.
  int pixel(int x, int y) const {
    const int sy = 399 - y;
    int colour = 0;
    for (int p = 0; p < 4; ++p) {
      const uint8_t byte =
          testrig::plane(machine, testrig::drawingPage(machine), p)[sy * pc98::kPlaneRowBytes + x / 8];
      if (byte & (0x80 >> (x % 8))) colour |= 1 << p;
    }
    return colour;
  }
  // Pixels of a rectangle (interface coordinates, inclusive) that are not colour 0.
  int litPixels(int xa, int xb, int ya, int yb) const {
    int n = 0;
    for (int y = ya; y <= yb; ++y)
      for (int x = xa; x <= xb; ++x) n += pixel(x, y) != 0;
    return n;
  }
  // The sample of a half as the loader stored it.
  int16_t sample(viewer::ConstImageHalf half, int index) const {
    int16_t v = 0;
    std::memcpy(&v, half.data() + 2 * index, 2);
    return v;
  }

  dostest::TestFolder folder;
  RigHost host;
  pc98::Machine machine;
  std::unique_ptr<viewer::Program> program;
};

}  // namespace viewertest
