#include <algorithm>

#include "device/Arguments.h"
#include "device/Library.h"

namespace device {

void Library::CONTROL(int32_t code) {
  const int16_t operation = low16(code);
  if (operation < 0 || operation > 11) return;
  auto& t = text_;
  switch (operation) {
    case 0:
      blankCells(t.cursorRow, t.cursorColumn, t.windowRight);
      break;
    case 1:
      t.cursorColumn = std::min<int16_t>(t.cursorColumn + 8, t.windowRight);
      break;
    case 2:
      newLine();
      break;
    case 3:
    case 4:
      if (operation == 4)
        for (int row = t.windowTop; row <= t.windowBottom; ++row)
          blankCells(row, t.windowLeft, t.windowRight);
      t.cursorRow = t.windowTop;
      t.cursorColumn = t.windowLeft;
      break;
    case 5:
      t.cursorColumn = t.windowLeft;
      break;
    case 6:
      if (t.cursorRow != t.windowBottom) {
        moveRows(t.cursorRow + 1, t.windowBottom, -1);
        stepOffRightHalf(false);
      }
      blankCells(t.windowBottom, t.windowLeft, t.windowRight);
      break;
    case 7:
      t.cursorColumn = std::min<int16_t>(t.cursorColumn + 1, t.windowRight);
      stepOffRightHalf(true);
      break;
    case 8:
      t.cursorColumn = std::max<int16_t>(t.cursorColumn - 1, t.windowLeft);
      stepOffRightHalf(false);
      break;
    case 9:
      if (t.cursorRow > t.windowTop)
        --t.cursorRow;
      else
        moveRows(t.windowTop, t.windowBottom - 1, +1);
      stepOffRightHalf(false);
      break;
    case 10:
      if (t.cursorRow < t.windowBottom)
        ++t.cursorRow;
      else
        moveRows(t.windowTop + 1, t.windowBottom, -1);
      stepOffRightHalf(false);
      break;
    case 11:
      t.cursorColumn = t.windowLeft;
      if (t.cursorRow != t.windowBottom) moveRows(t.cursorRow, t.windowBottom - 1, +1);
      blankCells(t.cursorRow, t.windowLeft, t.windowRight);
      break;
  }
  moveHardwareCursor();
}

void Library::SET_ATTR_RECT(int32_t row1, int32_t row2, int32_t column1, int32_t column2, int32_t underline,
                            int32_t reverse, int32_t blink, int32_t hide, int32_t colour) {
  uint16_t attribute = static_cast<uint16_t>((colour & 7) * 32 + 1);
  if (low8(hide) == 1) attribute &= ~1u;
  if (low8(blink) != 0) attribute += 2;
  if (low8(reverse) != 0) attribute += 4;
  if (low8(underline) != 0) attribute += 8;
  for (int row = low16(row1); row <= low16(row2); ++row) {
    for (int column = low16(column1); column <= low16(column2); ++column) {
      storeCell(row, column, cellCode(row, column), attribute);
    }
  }
}

void Library::SCROLL(int32_t direction) {
  if (low16(direction) == 1) moveRows(text_.windowTop + 1, text_.windowBottom, -1);
  if (low16(direction) == 2) moveRows(text_.windowTop, text_.windowBottom - 1, +1);
}

}  // namespace device
