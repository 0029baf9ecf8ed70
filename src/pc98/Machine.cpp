#include "pc98/Machine.h"

#include <algorithm>
#include <filesystem>

#include "pc98/Bios.h"
#include "pc98/BiosWorkArea.h"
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

namespace {
// The program is started from drive A: (MachineConfig::programPath), so there is always one.
std::vector<DriveMapping> withDriveA(std::vector<DriveMapping> drives) {
  const bool named = std::any_of(drives.begin(), drives.end(),
                                 [](const DriveMapping& d) { return (d.letter & ~0x20) == 'A'; });
  if (!named) drives.push_back({'A', std::filesystem::current_path()});
  return drives;
}

}  // namespace

// The components in the order they are built: each after those it holds.
struct Machine::Components {
  Components(Machine& machine, const MachineConfig& config)
      : clock(config.virtualClock),
        keyboard(memory),
        mouse(config.mouse),
        console(machine),
        dos(withDriveA(config.drives), clock),
        display(ports, memory),
        palette(ports, display.state()),
        grcg(ports),
        serial(
            ports, [&machine](uint8_t byte) { machine.host().serialByte(byte); },
            [&machine] { machine.idle(); }),
        timer(ports),
        bios(machine, font),
        process(keyboard, memory, config.programPath) {}

  Host nullHost;
  Clock clock;
  Memory memory;
  Keyboard keyboard;
  Mouse mouse;
  CharacterGenerator font;
  Console console;
  Dos dos;
  PortBus ports;
  Display display;
  Palette palette;
  Grcg grcg;
  SerialPort serial;
  IntervalTimer timer;
  Bios bios;
  DosProcess process;
};

Machine::Machine(const MachineConfig& config)
    : components_(std::make_unique<Components>(*this, config)),
      host_(&components_->nullHost),
      clock_(components_->clock),
      memory_(components_->memory),
      keyboard_(components_->keyboard),
      mouse_(components_->mouse),
      font_(components_->font),
      console_(components_->console),
      dos_(components_->dos),
      bios_(components_->bios),
      process_(components_->process) {
  uint8_t flags = 0;
  if (config.graphics == GraphicsOption::On) flags = bios::kGraphicsPresent | bios::kGraphicsSwitchedOn;
  if (config.graphics == GraphicsOption::Off) flags = bios::kGraphicsPresent;
  memory_.write8(bios::kGraphicsFlags, flags);
  memory_.write8(bios::kSystemFlags, 0x00);  // no EGC
  memory_.write8(bios::kClockFlag, 0x00);
}

Machine::~Machine() = default;

void Machine::setHost(Host* host) { host_ = host ? host : &components_->nullHost; }

const DisplayState& Machine::display() const { return components_->display.state(); }
const PaletteState& Machine::palette() const { return components_->palette.state(); }
const GrcgState& Machine::grcg() const { return components_->grcg.state(); }
const SerialPortState& Machine::serialPort() const { return components_->serial.state(); }
void Machine::setSerialReady(bool ready) { components_->serial.setReady(ready); }
const IntervalTimerState& Machine::intervalTimer() const { return components_->timer.state(); }

void Machine::out8(uint16_t port, uint8_t value) { components_->ports.out8(port, value); }
uint8_t Machine::in8(uint16_t port) { return components_->ports.in8(port); }

MouseStatus Machine::mouseStatus() {
  bios_.otherPoll();
  bool changed = false;
  const MouseStatus status = mouse_.status(changed);
  if (!changed) idle();
  return status;
}

void Machine::idle() {
  host().idle(*this);
}

}  // namespace pc98
