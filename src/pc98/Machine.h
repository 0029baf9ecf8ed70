#pragma once
// The stand-in PC-9801: its components wired together, and the BIOS and MS-DOS services at the
// level the program relies on. No CPU and no display-controller command set; the program calls
// these services directly.
#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "pc98/CharacterGenerator.h"
#include "pc98/Clock.h"
#include "pc98/Console.h"
#include "pc98/Display.h"
#include "pc98/Dos.h"
#include "pc98/Grcg.h"
#include "pc98/Host.h"
#include "pc98/IntervalTimer.h"
#include "pc98/Keyboard.h"
#include "pc98/Memory.h"
#include "pc98/Mouse.h"
#include "pc98/Palette.h"
#include "pc98/PortBus.h"
#include "pc98/SerialPort.h"

namespace pc98 {

enum class GraphicsOption { On, Off, Absent };

struct MachineConfig {
  GraphicsOption graphics = GraphicsOption::On;
  bool mouse = true;
  bool virtualClock = true;
  std::vector<DriveMapping> drives;  // empty: A: is the current directory
};

class Machine {
 public:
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
  const DisplayState& display() const { return display_.state(); }
  const PaletteState& palette() const { return palette_.state(); }
  const GrcgState& grcg() const { return grcg_.state(); }
  const SerialPortState& serialPort() const { return serial_.state(); }
  void setSerialReady(bool ready) { serial_.setReady(ready); }
  const IntervalTimerState& intervalTimer() const { return timer_.state(); }

  // I/O ports: the components above claim theirs.
  void out8(uint16_t port, uint8_t value) { ports_.out8(port, value); }
  // The low byte: no component decodes a word port.
  void out16(uint16_t port, uint16_t value) { ports_.out8(port, static_cast<uint8_t>(value)); }
  uint8_t in8(uint16_t port) { return ports_.in8(port); }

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
  PortBus ports_;
  Display display_;
  Palette palette_;
  Grcg grcg_;
  SerialPort serial_;
  IntervalTimer timer_;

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
