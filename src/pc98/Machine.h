#pragma once
// The stand-in PC-9801: its components wired together, and the BIOS and MS-DOS services at the
// level the program relies on. No CPU and no display-controller command set; the program calls
// these services directly. The components are only named here: a file includes the headers of
// those it uses, so a change to one rebuilds what uses it and nothing else.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "pc98/DriveMapping.h"

namespace pc98 {

class Bios;
class CharacterGenerator;
class Clock;
class Console;
class Dos;
class DosProcess;
class Host;
class Keyboard;
class Memory;
class Mouse;
struct DisplayState;
struct GrcgState;
struct IntervalTimerState;
struct MouseStatus;
struct PaletteState;
struct SerialPortState;

enum class GraphicsOption { On, Off, Absent };

struct MachineConfig {
  GraphicsOption graphics = GraphicsOption::On;
  bool mouse = true;
  bool virtualClock = true;
  std::vector<DriveMapping> drives;  // empty: A: is the current directory
  // Where MS-DOS tells the program it was started from; the data directory lies beside it.
  std::string programPath = "A:\\MRIVIEW.EXE";
};

class Machine {
 public:
  explicit Machine(const MachineConfig& config = {});
  ~Machine();
  Machine(const Machine&) = delete;
  Machine& operator=(const Machine&) = delete;

  // nullptr: a host that does nothing.
  void setHost(Host* host);
  Host& host() { return *host_; }

  // Inline: the program's own loops reach memory and the keyboard at every step.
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
  const DisplayState& display() const;
  const PaletteState& palette() const;
  const GrcgState& grcg() const;
  const SerialPortState& serialPort() const;
  void setSerialReady(bool ready);
  const IntervalTimerState& intervalTimer() const;

  // I/O ports: the components claim theirs.
  void out8(uint16_t port, uint8_t value);
  // The low byte: no component decodes a word port.
  void out16(uint16_t port, uint16_t value) { out8(port, static_cast<uint8_t>(value)); }
  uint8_t in8(uint16_t port);

  // Mouse driver function 3, with the idle rule: an unchanged answer is a poll that found nothing.
  MouseStatus mouseStatus();

 private:
  struct Components;

  void idle();

  friend class Bios;  // its waits go through the machine's front end

  std::unique_ptr<Components> components_;
  Host* host_;
  Clock& clock_;
  Memory& memory_;
  Keyboard& keyboard_;
  Mouse& mouse_;
  const CharacterGenerator& font_;
  Console& console_;
  Dos& dos_;
  Bios& bios_;
  DosProcess& process_;
};

}  // namespace pc98
