#include "frontend/common/Dump.h"

#include "pc98/Bios.h"
#include "pc98/Console.h"
#include "pc98/Display.h"
#include "pc98/DosProcess.h"
#include "pc98/Machine.h"
#include "pc98/Memory.h"
#include "pc98/Palette.h"

namespace frontend {

namespace {

constexpr int kColumns = pc98::AddressMap::kTextColumns;
constexpr int kCells = kColumns * pc98::AddressMap::kTextRows;

const char* boolText(bool b) {
  return b ? "true" : "false";
}

void appendCells(const pc98::Memory& memory, uint32_t base, bool wide, std::string& out) {
  out += '[';
  for (int i = 0; i < kCells; ++i) {
    if (i) out += ',';
    out += std::to_string(wide ? memory.read16(base + 2 * i) : memory.read8(base + 2 * i));
  }
  out += ']';
}

void appendPalette(const pc98::PaletteState& palette, std::string& out) {
  out += '[';
  for (int i = 0; i < 16; ++i) {
    const auto& e = palette.analog[i];
    if (i) out += ',';
    out += '[' + std::to_string(e.r) + ',' + std::to_string(e.g) + ',' + std::to_string(e.b) + ']';
  }
  out += ']';
}

void appendPages(const pc98::Memory& memory, std::string& out) {
  out += '[';
  for (int page = 0; page < 2; ++page) {
    out += page ? ",[" : "[";
    for (int p = 0; p < 4; ++p) {
      if (p) out += ',';
      out += '"' + base64(memory.plane(page, p), pc98::AddressMap::kPlaneBytes) + '"';
    }
    out += ']';
  }
  out += ']';
}

void appendBeeps(const std::vector<uint32_t>& beeps, std::string& out) {
  out += '[';
  for (size_t i = 0; i < beeps.size(); ++i) {
    if (i) out += ',';
    out += std::to_string(beeps[i]);
  }
  out += ']';
}

}  // namespace

std::string base64(const uint8_t* bytes, size_t count) {
  static constexpr char kDigits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  out.reserve((count + 2) / 3 * 4);
  for (size_t i = 0; i < count; i += 3) {
    const uint32_t n =
        bytes[i] << 16 | (i + 1 < count ? bytes[i + 1] << 8 : 0) | (i + 2 < count ? bytes[i + 2] : 0);
    out += kDigits[(n >> 18) & 63];
    out += kDigits[(n >> 12) & 63];
    out += i + 1 < count ? kDigits[(n >> 6) & 63] : '=';
    out += i + 2 < count ? kDigits[n & 63] : '=';
  }
  return out;
}

std::string dumpJson(const pc98::Machine& machine) {
  const auto& memory = machine.memory();
  const auto& display = machine.display();
  const int cell = machine.bios().cursorOffset() / 2;
  std::string out = "{\n";
  out += "  \"lines\": " + std::to_string(machine.console().lines()) + ",\n";
  out += std::string("  \"functionKeyLine\": ") + boolText(machine.console().functionKeyLine()) + ",\n";
  out += "  \"colours\": " + std::to_string(display.analog16 ? 16 : 8) + ",\n";
  out += std::string("  \"cursor\": {\"visible\": ") + boolText(machine.bios().cursorVisible()) +
         ", \"row\": " + std::to_string(cell / kColumns + 1) +
         ", \"column\": " + std::to_string(cell % kColumns + 1) + "},\n";
  out += "  \"text\": {\"codes\": ";
  appendCells(memory, pc98::AddressMap::kTextCodes, true, out);
  out += ", \"attributes\": ";
  appendCells(memory, pc98::AddressMap::kTextAttributes, false, out);
  out += "},\n  \"palette\": ";
  appendPalette(machine.palette(), out);
  out += std::string(",\n  \"graphics\": {\"displayOn\": ") + boolText(display.graphicsOn) +
         ", \"shownPage\": " + std::to_string(display.shownPage) +
         ", \"drawingPage\": " + std::to_string(memory.drawingPage()) + ", \"pages\": ";
  appendPages(memory, out);
  out += "},\n  \"beeps\": ";
  appendBeeps(machine.bios().beeps(), out);
  out += ",\n  \"printerBytes\": " + std::to_string(machine.bios().printerBytes()) + ",\n";
  out += std::string("  \"ended\": ") + boolText(machine.process().ended()) + "\n}\n";
  return out;
}

}  // namespace frontend
