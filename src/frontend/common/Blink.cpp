#include "frontend/common/Blink.h"

#include "pc98/Bios.h"
#include "pc98/Console.h"
#include "pc98/Machine.h"
#include "pc98/Memory.h"

namespace frontend {

bool screenBlinks(const pc98::Machine& machine) {
  if (machine.bios().cursorVisible()) return true;
  constexpr uint8_t kShownBlinking = pc98::attribute::kShown | pc98::attribute::kBlink;
  const int cells = machine.console().lines() * pc98::Console::kColumns;
  for (int i = 0; i < cells; ++i)
    if ((machine.memory().read8(pc98::AddressMap::kTextAttributes + 2 * i) & kShownBlinking) == kShownBlinking)
      return true;
  return false;
}

}  // namespace frontend
