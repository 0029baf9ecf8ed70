#pragma once
// A fresh machine with the program's layers up to the hard copy, a printer that keeps its bytes, and a
// way to lay out a screen by hand: text cells, attributes and graphics pixels.
#include <cstdint>
#include <functional>
#include <vector>

#include "MachineRig.h"
#include "pc98/Host.h"
#include "pc98/Machine.h"
#include "pc98/Screen.h"
#include "viewer/Program.h"

namespace hardcopytest {

using Bytes = std::vector<uint8_t>;

struct PrinterTape : pc98::Host {
  Bytes bytes;
  std::function<void(uint8_t)> sent;  // runs as each byte reaches the printer
  void printerByte(uint8_t byte) override {
    bytes.push_back(byte);
    if (sent) sent(byte);
  }
};

struct Rig : testrig::MachineWith<PrinterTape>, viewer::DrawingLayers {
  Rig() : DrawingLayers(machine) {}
  PrinterTape& printer = host;

  // Screen row 0 at the top.
  void setPixel(int x, int screenRow, int colour) {
    const uint32_t offset = static_cast<uint32_t>(pc98::kPlaneRowBytes * screenRow + x / 8);
    const uint8_t mask = static_cast<uint8_t>(0x80 >> (x % 8));
    for (int p = 0; p < 4; ++p) {
      uint8_t* plane = testrig::bytesAt(machine, pc98::AddressMap::kPlaneBase[p]);
      plane[offset] = (colour >> p & 1) ? plane[offset] | mask : plane[offset] & ~mask;
    }
  }
  // row, column 1-based.
  void setCell(int row, int column, uint16_t code, uint8_t attribute = 0xE1) {
    const uint32_t offset = static_cast<uint32_t>(pc98::AddressMap::textCell(row - 1, column - 1));
    testrig::writeWord(machine, pc98::AddressMap::kTextCodes + offset, code);
    testrig::writeWord(machine, pc98::AddressMap::kTextAttributes + offset, attribute);
  }
  void switchGraphicsDisplay(bool on) {
    graphics::RequestBlock block;
    block.set8(0, 3);
    block.set8(3, on ? 1 : 0);
    driver.GRAPHICS_DRIVER(graphics::DRV_SCREEN, block);
  }
};

}  // namespace hardcopytest
