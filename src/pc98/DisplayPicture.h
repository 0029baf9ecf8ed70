#pragma once
// The display as the person sees it: the shown graphics page through the palette with the text
// screen laid over it, as 0x00RRGGBB pixels, for any front end to present or save.
#include <array>
#include <cstdint>

#include "pc98/Screen.h"

namespace pc98 {
class Machine;
}

namespace pc98 {

using ScreenPixels = std::array<uint32_t, kScreenWidth * kScreenHeight>;

// blinkVisible: the blink phase in which blinking text shows. cursorShown: draw the hardware
// cursor (when the program shows it) as a reversed cell; the window passes its blink phase,
// screenshots leave it off.
void composeScreen(const pc98::Machine& machine, bool blinkVisible, ScreenPixels& rgb,
                   bool cursorShown = false);

}  // namespace pc98
