// Text memory: a 16-bit code at A000h and an attribute word at A200h per cell.
#include "device/Library.h"
#include "pc98/Bios.h"
#include "pc98/Machine.h"
#include "pc98/Memory.h"
#include "pc98/Sjis.h"

namespace device {

namespace {
constexpr int kColumns = pc98::AddressMap::kTextColumns;
constexpr uint16_t kBlank = 0x0020;
}  // namespace

// Rows and columns are not checked; the address space wraps like the real one.
uint32_t Library::cellIndex(int row, int column) const {
  return static_cast<uint32_t>((row - 1) * kColumns + (column - 1));
}

uint16_t Library::cellCode(int row, int column) const {
  return machine_.memory().read16(pc98::AddressMap::kTextCodes + 2 * cellIndex(row, column));
}

void Library::storeCell(int row, int column, uint16_t code, uint16_t attribute) {
  const uint32_t offset = 2 * cellIndex(row, column);
  auto& memory = machine_.memory();
  memory.write16(pc98::AddressMap::kTextCodes + offset, code);
  memory.write16(pc98::AddressMap::kTextAttributes + offset, attribute & 0xFF);
}

void Library::blankCells(int row, int column1, int column2) {
  for (int column = column1; column <= column2; ++column)
    storeCell(row, column, kBlank, text_.clearAttribute);
}

// Moves rows fromRow..toRow of the window's columns by `count` rows (−1 up, +1 down).
void Library::moveRows(int fromRow, int toRow, int count) {
  auto& memory = machine_.memory();
  const auto copyRow = [&](int row) {
    for (int column = text_.windowLeft; column <= text_.windowRight; ++column) {
      const uint32_t from = 2 * cellIndex(row, column);
      const uint32_t to = 2 * cellIndex(row + count, column);
      for (const uint32_t base : {pc98::AddressMap::kTextCodes, pc98::AddressMap::kTextAttributes})
        memory.write16(base + to, memory.read16(base + from));
    }
  };
  if (count < 0) {
    for (int row = fromRow; row <= toRow; ++row) copyRow(row);
  } else {
    for (int row = toRow; row >= fromRow; --row) copyRow(row);
  }
}

void Library::newLine() {
  text_.cursorColumn = 1;
  if (text_.positionedWrite == 1) return;
  ++text_.cursorRow;
  if (text_.cursorRow > text_.windowBottom) {
    text_.cursorRow = text_.windowBottom;
    moveRows(text_.windowTop + 1, text_.windowBottom, -1);
    blankCells(text_.windowBottom, text_.windowLeft, text_.windowRight);
  }
}

void Library::cellWrite(uint16_t code, uint16_t attribute) {
  storeCell(text_.cursorRow, text_.cursorColumn, code, attribute);
  if (++text_.cursorColumn > kColumns) newLine();
}

void Library::textWrite(shared::Text text, uint16_t attribute) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    const uint8_t byte = text[i];
    if (!pc98::isSjisLead(byte)) {
      cellWrite(byte, attribute);
    } else if (i + 1 == text.size()) {
      cellWrite(kBlank, attribute);  // half a character cannot be shown
    } else {
      const uint16_t left = leftHalfCode(byte, text[++i]);
      if (text_.cursorColumn >= kColumns) newLine();
      cellWrite(left, attribute);
      cellWrite(left | 0x8000, attribute);
    }
  }
}

void Library::stepOffRightHalf(bool rightward) {
  if (!(cellCode(text_.cursorRow, text_.cursorColumn) & 0x8000)) return;
  if (rightward && text_.cursorColumn < text_.windowRight)
    ++text_.cursorColumn;
  else if (text_.cursorColumn != text_.windowLeft)  // a left half can read as a right half
    --text_.cursorColumn;
}

void Library::moveHardwareCursor() {
  machine_.bios().cursorTo(static_cast<uint16_t>(2 * cellIndex(text_.cursorRow, text_.cursorColumn)));
}

}  // namespace device
