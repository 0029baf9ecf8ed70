#include "device/Arguments.h"
#include "device/Library.h"
#include "pc98/Bios.h"
#include "pc98/Machine.h"

namespace device {

void Library::SET_WINDOW(int32_t top, int32_t bottom, int32_t left, int32_t right) {
  text_.windowTop = low16(top);
  text_.windowBottom = low16(bottom);
  text_.windowLeft = low16(left);
  text_.windowRight = low16(right);
  text_.cursorRow = text_.windowTop;
  text_.cursorColumn = text_.windowLeft;
  moveHardwareCursor();
}

void Library::GET_WINDOW(int32_t& top, int32_t& bottom, int32_t& left, int32_t& right) const {
  top = text_.windowTop;
  bottom = text_.windowBottom;
  left = text_.windowLeft;
  right = text_.windowRight;
}

void Library::SET_CURSOR(int32_t row, int32_t column) {
  text_.cursorRow = low16(row);
  text_.cursorColumn = low16(column);
  moveHardwareCursor();
}

void Library::CURSOR_VISIBLE(int32_t flag) {
  machine_.bios().cursorShow(low8(flag) != 0);
}

void Library::SET_COLOR(int32_t colour, int32_t effects) {
  uint16_t attribute = text_.currentAttribute;
  if (low16(colour) >= 0) attribute = static_cast<uint16_t>((attribute & ~0xE0) | (colour & 7) << 5);
  if (low16(effects) >= 0) attribute = static_cast<uint16_t>((attribute & ~0x0E) | (effects & 7) << 1);
  text_.currentAttribute = attribute;
}

void Library::GET_COLOR(int32_t& colour, int32_t& effects) const {
  colour = (text_.currentAttribute >> 5) & 7;
  effects = (text_.currentAttribute >> 1) & 7;
}

void Library::SET_OUTPUT(int32_t device) {
  text_.outputDevice = low16u(device);
}

void Library::GET_OUTPUT(int32_t& device) const {
  device = text_.outputDevice;
}

void Library::PUT(shared::Text text, int32_t lineEnd) {
  if (text_.outputDevice == 2) {
    printText(text, text.size());
    switch (low16(lineEnd)) {
      case 1:
        machine_.bios().printerSend(0x0D);
        break;
      case 2:
        machine_.bios().printerSend(0x0D);
        machine_.bios().printerSend(0x0A);
        break;
      default:
        machine_.bios().printerSend(0x00);
    }
    return;
  }
  if (text_.outputDevice != 1) return;
  textWrite(text, text_.currentAttribute);
  if (low16(lineEnd) == 2)
    newLine();
  else if (low16(lineEnd) == 1)
    text_.cursorColumn = 1;
  else if (text_.cursorColumn == 80)
    newLine();
  moveHardwareCursor();
}

void Library::PUT_TEXT(int32_t row, int32_t column, shared::Text text, int32_t colour, int32_t effects) {
  text_.cursorRow = low16(row);
  text_.cursorColumn = low16(column);
  text_.positionedWrite = 1;
  textWrite(text, attributeOf(colour, effects));
  moveHardwareCursor();
  text_.positionedWrite = 0;
}

void Library::PUT_CODE(int32_t row, int32_t column, int32_t code, int32_t colour) {
  text_.cursorRow = low16(row);
  text_.cursorColumn = low16(column);
  cellWrite(low16u(code), attributeOf(colour, 0));
}

}  // namespace device
