#pragma once
// The BIOS's flags in the work area of conventional memory, as the program reads them by address.
#include <cstdint>

namespace pc98::bios {

inline constexpr uint32_t kClockFlag = 0x0501;
inline constexpr uint8_t kSlowTimerClock = 0x80;  // the interval timer runs at its slow clock

inline constexpr uint32_t kGraphicsFlags = 0x054C;
inline constexpr uint8_t kGraphicsSwitchedOn = 0x01;
inline constexpr uint8_t kGraphicsPresent = 0x06;
inline constexpr uint8_t kDisplayRecorded = 0x80;  // the graphics display was left on

inline constexpr uint32_t kSystemFlags = 0x054D;
inline constexpr uint8_t kEgcPresent = 0x40;

}  // namespace pc98::bios
