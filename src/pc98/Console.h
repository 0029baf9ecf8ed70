#pragma once
// The MS-DOS console on the text screen: string output (09h), fast character output (29h) and the
// escape sequences for 20/25 lines, the function-key line and the text colours.
//
// Characters go to the text cells at the console's own cursor, two-byte Shift-JIS characters as
// JIS codes in two cells, the way the device library stores them. The console uses the rows
// above the function-key line when that line is shown; the key line itself shows no labels here.
// Besides ESC "[>3h"/"[>3l" (20/25 lines), ESC "[>1h"/"[>1l" (key line off/on) and the colours of
// ESC "[3Xm" and ESC "[m", escape sequences are read to their end and ignored. Every other byte
// but the control codes other than CR, LF and BS also goes to the host as UTF-8, one complete
// character at a time.
#include <cstdint>
#include <string>
#include <string_view>

#include "pc98/AddressMap.h"

namespace pc98 {

class Machine;

class Console {
 public:
  static constexpr int kColumns = AddressMap::kTextColumns;
  static constexpr uint8_t kNormalAttribute = 0xE1;  // white, displayed

  explicit Console(Machine& machine) : machine_(machine) {}
  void put(uint8_t byte);
  void putString(std::string_view bytes);  // function 09h: up to the first '$'
  int lines() const { return lines_; }
  bool functionKeyLine() const { return functionKeyLine_; }
  int cursorRow() const { return row_; }        // 0-based
  int cursorColumn() const { return column_; }  // 0-based
  uint8_t attribute() const { return attribute_; }

 private:
  enum class Escape { None, Start, Sequence, Position };

  bool escape(uint8_t byte);
  void sequenceEnd(uint8_t final);
  void selectGraphics();
  void control(uint8_t byte);
  void character(uint16_t code, int cells);
  void writeCell(uint16_t code);
  void lineFeed();
  void clearRows(int first, int last);
  int bottomRow() const;
  void moveHardwareCursor();
  void toHost(std::string_view sjis);

  Machine& machine_;
  int lines_ = 25;
  bool functionKeyLine_ = true;
  int row_ = 0;
  int column_ = 0;
  uint8_t attribute_ = kNormalAttribute;
  uint8_t lead_ = 0;  // first byte of a two-byte character, 0 when none waits
  Escape escape_ = Escape::None;
  std::string parameters_;  // of the escape sequence being read
  int positionBytes_ = 0;   // still to come after ESC "="
};

}  // namespace pc98
