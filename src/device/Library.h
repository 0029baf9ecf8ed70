#pragma once
// The device library: start-up and shut-down, the text screen, key events, the buzzer and the
// printer's text channel. One object per machine; it owns the text and key state.
//
// Integer arguments are 32-bit; only their low 16 bits count (low 8 for colours and flags).
// Texts travel with their declared length; no routine looks for a terminator.
#include <cstdint>
#include <string_view>

#include "graphics/Driver.h"
#include "shared/Text.h"

namespace pc98 {
class Machine;
}

namespace device {

// Text colours as the text routines take them: blue, red and green in bits 0 to 2.
inline constexpr int32_t kTextRed = 2;
inline constexpr int32_t kTextGreen = 4;
inline constexpr int32_t kTextYellow = 6;
inline constexpr int32_t kTextWhite = 7;

struct TextState {
  uint8_t lineCount = 20;
  int16_t cursorRow = 1, cursorColumn = 1;
  int16_t windowTop = 1, windowBottom = 25;
  int16_t windowLeft = 1, windowRight = 80;
  uint16_t positionedWrite = 0;
  uint16_t currentAttribute = 0x00E1;
  uint16_t clearAttribute = 0x00E1;
  uint16_t outputDevice = 1;  // 1 text screen, 2 printer
};

struct KeyState {
  uint16_t lastKeyCode = 0;
  uint8_t pendingTrailByte = 0;
  uint16_t mousePresent = 0;
  uint16_t shiftState = 0;
};

// Key codes of GET_KEY (scan code × 256; ESC is the exception).
enum KeyCode : int32_t {
  KEY_ESC = 0x1B00,
  KEY_RET = 0x1C00,
  KEY_BS = 0x0E00,
  KEY_TAB = 0x0F00,
  KEY_ROLL_UP = 0x3600,
  KEY_ROLL_DOWN = 0x3700,
  KEY_INS = 0x3800,
  KEY_DEL = 0x3900,
  KEY_UP = 0x3A00,
  KEY_LEFT = 0x3B00,
  KEY_RIGHT = 0x3C00,
  KEY_DOWN = 0x3D00,
  KEY_HOME = 0x3E00,
  KEY_HELP = 0x3F00,
  KEY_STOP = 0x6000,
  KEY_COPY = 0x6100,
};

class Library {
 public:
  // The cross-hair ImageBlock captured at start-up lives at this far address in the program area
  // (DRV_GET writes to machine memory); other program storage must stay clear of it.
  static constexpr uint16_t kCrossCursorSegment = 0x1000;
  static constexpr uint16_t kCrossCursorOffset = 0x0000;
  static constexpr uint16_t kCrossCursorBytes = 250;
  // Our interrupt handlers, as far addresses (segment << 16 | offset) placed in the vectors.
  static constexpr uint32_t kBreakHandler = 0x1000'0100;          // 05h, 23h: returns at once
  static constexpr uint32_t kCriticalErrorHandler = 0x1000'0110;  // 24h: answers "fail"

  Library(pc98::Machine& machine, graphics::Driver& driver);
  Library(const Library&) = delete;
  Library& operator=(const Library&) = delete;

  // Start-up and shut-down (Startup.cpp).
  void DEVICE_INIT(int32_t lineCount);
  void DEVICE_TERM();
  void GET_LINES(int32_t& count) const;

  // Text screen (TextScreen.cpp, TextControl.cpp, TextUtil.cpp).
  void SET_WINDOW(int32_t top, int32_t bottom, int32_t left, int32_t right);
  void GET_WINDOW(int32_t& top, int32_t& bottom, int32_t& left, int32_t& right) const;
  void SET_CURSOR(int32_t row, int32_t column);
  void CURSOR_VISIBLE(int32_t flag);
  void SET_COLOR(int32_t colour, int32_t effects);
  void GET_COLOR(int32_t& colour, int32_t& effects) const;
  void SET_OUTPUT(int32_t device);
  void GET_OUTPUT(int32_t& device) const;
  void PUT(shared::Text text, int32_t lineEnd);
  void PUT_TEXT(int32_t row, int32_t column, shared::Text text, int32_t colour, int32_t effects);
  void PUT_CODE(int32_t row, int32_t column, int32_t code, int32_t colour);
  void CONTROL(int32_t code);
  void SET_ATTR_RECT(int32_t row1, int32_t row2, int32_t column1, int32_t column2, int32_t underline,
                     int32_t reverse, int32_t blink, int32_t hide, int32_t colour);
  void SCROLL(int32_t direction);
  static int32_t LEN_TRIM(shared::Text text);
  static void IS_LEAD(shared::Text text, int32_t& flag);
  static void FIX_LEADING_ZERO(shared::MutableText text);

  // Keyboard, mouse and buzzer (Keys.cpp, Beep.cpp, EditKey.cpp).
  void GET_KEY(int32_t& kind, int32_t& shift, int32_t& code);
  void KEY_WAITING(int32_t& flag);
  void FLUSH_KEYS();
  void BEEP(int32_t milliseconds);
  void EDIT_KEY(int32_t key, shared::MutableText text, int32_t& length, int32_t& insertMode, int32_t& changed,
                int32_t& position);

  // Printer text channel (Printer.cpp); PUT sends there when outputDevice is 2.
  void PRINT_LINE(shared::Text text);
  void PRINTER_SETUP(int32_t flag);

  const TextState& textState() const { return text_; }
  const KeyState& keyState() const { return keys_; }
  // The graphics interface's mouse routines search for the mouse through this same flag.
  uint16_t& mousePresentFlag() { return keys_.mousePresent; }
  bool initialised() const { return initialised_ != 0; }

  // The text cell code of a two-byte character's left half (its right half adds 0x8000).
  static uint16_t leftHalfCode(uint8_t lead, uint8_t trail);

 private:
  // Text cells.
  uint32_t cellIndex(int row, int column) const;
  uint16_t cellCode(int row, int column) const;
  void storeCell(int row, int column, uint16_t code, uint16_t attribute);
  void blankCells(int row, int column1, int column2);
  void moveRows(int fromRow, int toRow, int count);
  void cellWrite(uint16_t code, uint16_t attribute);
  void newLine();
  void textWrite(shared::Text text, uint16_t attribute);
  void stepOffRightHalf(bool rightward);
  void moveHardwareCursor();

  // Keys.
  void releaseWait();
  void mouseSetUp();
  void mouseRestore();
  bool keyboardEvent(int32_t& kind, int32_t& shift, int32_t& code);
  bool mouseEvent(int32_t& code);
  int32_t sampleShift();
  void deleteAtCursor(shared::MutableText text, int32_t& length, int32_t& changed);

  // Printer.
  void printText(shared::Text text, std::size_t count);

  // Start-up.
  void hardwareCheck();
  void driverRequest(uint16_t code);
  void captureCrossCursor();
  void consoleString(std::string_view bytes);
  void hookVectors();
  void unhookVectors();

  pc98::Machine& machine_;
  graphics::Driver& driver_;
  TextState text_;
  KeyState keys_;
  uint8_t initialised_ = 0;
  graphics::RequestBlock request_;
  bool hooked_ = false;
  uint32_t previousVector05_ = 0, previousVector23_ = 0, previousVector24_ = 0;
};

}  // namespace device
