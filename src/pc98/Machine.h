#pragma once
// The stand-in PC-9801: its components wired together, and the BIOS and MS-DOS services at the
// level the program relies on. No CPU and no display-controller command set; the program calls
// these services directly.
#include <cstdint>
#include <vector>

#include "pc98/Bios.h"
#include "pc98/CharacterGenerator.h"
#include "pc98/Clock.h"
#include "pc98/Console.h"
#include "pc98/Display.h"
#include "pc98/Dos.h"
#include "pc98/DosProcess.h"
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
  DosProcess& process() { return process_; }
  const DosProcess& process() const { return process_; }
  Bios& bios() { return bios_; }
  const Bios& bios() const { return bios_; }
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

  // Mouse driver function 3, with the idle rule: an unchanged answer is a poll that found nothing.
  MouseStatus mouseStatus();

 private:
  void idle();

  friend class Bios;  // its waits go through the machine's front end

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
  Bios bios_;
  DosProcess process_;
};

}  // namespace pc98
