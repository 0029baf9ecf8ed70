#pragma once
// The stand-in PC-9801: state and services at the level the program relies on. No CPU and no
// display-controller command set; the program calls these services directly.
#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "pc98/CharacterGenerator.h"
#include "pc98/Clock.h"
#include "pc98/Console.h"
#include "pc98/Dos.h"
#include "pc98/Host.h"
#include "pc98/Keyboard.h"
#include "pc98/Memory.h"
#include "pc98/Mouse.h"

namespace pc98 {

enum class GraphicsOption { On, Off, Absent };

struct MachineConfig {
  GraphicsOption graphics = GraphicsOption::On;
  bool mouse = true;
  bool virtualClock = true;
  std::vector<DriveMapping> drives;  // empty: A: is the current directory
};

struct Rgb4 {
  uint8_t r = 0, g = 0, b = 0;  // 0–15 each
};

// What the display hardware shows, as set through the ports.
struct DisplayState {
  bool analog16 = false;     // port 6Ah: 1 analog 16-colour mode, 0 the 8-colour mode
  bool graphicsOn = false;   // display controller started (0Dh) or blanked (0Ch)
  int shownPage = 0;         // port A4h
  uint8_t paletteIndex = 0;  // port A8h in the analog mode
  std::array<Rgb4, 16> palette{};
  std::array<uint8_t, 4> digitalPalette{0x37, 0x15, 0x26, 0x04};  // ports A8h–AEh, 8-colour mode
  uint8_t grcgMode = 0;                                           // port 7Ch
  std::array<uint8_t, 4> grcgTile{};
  int grcgTileIndex = 0;
  uint8_t modeFlipFlop = 0;  // last value written to port 68h
};

// The built-in serial line: the 8251 controller at 30h/32h and timer counter 2 (75h/77h), its
// baud clock. Its transmitter is ready unless a test holds it back, as a plotter off line would.
struct SerialPortState {
  uint8_t mode = 0;     // the byte after an internal reset
  uint8_t command = 0;  // the last command byte
  bool expectMode = false;
  uint8_t timerControl = 0;  // last value written to port 77h
  uint16_t baudDivisor = 0;  // counter 2, low byte then high byte
  bool divisorHighNext = false;
  bool transmitterReady = true;
};

class Machine {
 public:
  // BIOS work area.
  static constexpr uint32_t kGraphicsFlags = 0x054C;  // bits 1–2 present, bit 0 switched on
  static constexpr uint32_t kSystemFlags = 0x054D;    // bit 6: EGC present
  static constexpr uint32_t kClockFlag = 0x0501;

  explicit Machine(const MachineConfig& config = {});
  Machine(const Machine&) = delete;
  Machine& operator=(const Machine&) = delete;

  void setHost(Host* host) { host_ = host; }
  Host& host() { return host_ ? *host_ : nullHost_; }

  Memory& memory() { return memory_; }
  const Memory& memory() const { return memory_; }
  Keyboard& keyboard() { return keyboard_; }
  Mouse& mouse() { return mouse_; }
  Clock& clock() { return clock_; }
  Console& console() { return console_; }
  const Console& console() const { return console_; }
  Dos& dos() { return dos_; }
  const CharacterGenerator& font() const { return font_; }
  const DisplayState& display() const { return display_; }

  // I/O ports.
  void out8(uint16_t port, uint8_t value);
  void out16(uint16_t port, uint16_t value);
  uint8_t in8(uint16_t port);

  // Keyboard/CRT BIOS (interrupt 18h).
  KeyEntry keyRead();                  // 00h: waits
  bool keySense(KeyEntry& entry);      // 01h: true when a key waits (it stays in the buffer)
  uint8_t keyStateGroup(int group);    // 04h
  void cursorShow(bool visible);       // 11h, 12h
  void cursorTo(uint16_t byteOffset);  // 13h: byte offset in text memory
  bool cursorVisible() const { return cursorVisible_; }
  uint16_t cursorOffset() const { return cursorOffset_; }
  void buzzerOn();   // 17h
  void buzzerOff();  // 18h
  bool buzzerSounding() const { return buzzer_; }
  Glyph fontPattern(uint16_t code) const { return font_.pattern(code); }  // 14h

  // Printer BIOS (interrupt 1Ah) and the serial line.
  void printerInit();
  void printerSend(uint8_t byte);
  uint64_t printerBytes() const { return printerBytes_; }
  void serialSend(uint8_t byte);
  const SerialPortState& serialPort() const { return serial_; }
  void setSerialReady(bool ready) { serial_.transmitterReady = ready; }

  // Timer BIOS (interrupt 1Ch, 02h): calls back once after `ticks` × 10 ms.
  void timerStart(uint16_t ticks, std::function<void()> callback);
  // The program spins on its completion flag; each spin lets time pass, up to the deadline or at
  // most atMostMs of it, for a spin that has something else to look at in between.
  void timerService(uint64_t atMostMs = UINT64_MAX);
  // Cancels the interval timer before it expires; its callback never runs.
  void timerStop();

  // Mouse driver function 3, with the idle rule: an unchanged answer is a poll that found nothing.
  MouseStatus mouseStatus();

  // MS-DOS services not covered by the Dos object.
  void keyFlush();                                      // 0Ch
  void setVector(uint8_t number, uint32_t farAddress);  // 25h
  uint32_t vector(uint8_t number) const;                // 35h
  [[noreturn]] void terminate(int status);              // 4Ch
  bool ended() const { return ended_; }
  void markEnded() { ended_ = true; }

  // Every buzzer sound so far, in milliseconds of timer time.
  const std::vector<uint32_t>& beeps() const { return beeps_; }

 private:
  void idle();
  void resetDisplayDefaults();
  void serialCommand(uint8_t value);
  void counter2Write(uint8_t value);
  uint8_t serialStatus();

  MachineConfig config_;
  Host nullHost_;
  Host* host_ = nullptr;
  Clock clock_;
  Memory memory_;
  Keyboard keyboard_;
  Mouse mouse_;
  CharacterGenerator font_;
  Console console_;
  Dos dos_;
  DisplayState display_;
  SerialPortState serial_;

  bool cursorVisible_ = false;
  uint16_t cursorOffset_ = 0;
  bool buzzer_ = false;
  uint32_t buzzerTimedMs_ = 0;
  std::vector<uint32_t> beeps_;
  uint64_t printerBytes_ = 0;

  bool timerActive_ = false;
  uint64_t timerDeadlineMs_ = 0;
  std::function<void()> timerCallback_;

  int quietStateReads_ = 0;  // key-state reads since the last other poll
  bool ended_ = false;
};

}  // namespace pc98
