#include "pc98/Machine.h"

#include <algorithm>
#include <filesystem>

#include "pc98/BiosWorkArea.h"

namespace pc98 {

namespace {
// The program sits at A:\MRIVIEW.EXE, so there is always a drive A:.
std::vector<DriveMapping> withDriveA(std::vector<DriveMapping> drives) {
  const bool named = std::any_of(drives.begin(), drives.end(),
                                 [](const DriveMapping& d) { return (d.letter & ~0x20) == 'A'; });
  if (!named) drives.push_back({'A', std::filesystem::current_path()});
  return drives;
}

}  // namespace

Machine::Machine(const MachineConfig& config)
    : config_(config),
      clock_(config.virtualClock),
      keyboard_(memory_),
      mouse_(config.mouse),
      console_(*this),
      dos_(withDriveA(config.drives), clock_),
      display_(ports_, memory_),
      palette_(ports_, display_.state()),
      grcg_(ports_),
      serial_(
          ports_, [this](uint8_t byte) { host().serialByte(byte); }, [this] { idle(); }),
      timer_(ports_),
      bios_(*this, font_),
      process_(keyboard_, memory_) {
  uint8_t flags = 0;
  if (config.graphics == GraphicsOption::On) flags = bios::kGraphicsPresent | bios::kGraphicsSwitchedOn;
  if (config.graphics == GraphicsOption::Off) flags = bios::kGraphicsPresent;
  memory_.write8(bios::kGraphicsFlags, flags);
  memory_.write8(bios::kSystemFlags, 0x00);  // no EGC
  memory_.write8(bios::kClockFlag, 0x00);
}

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
