#pragma once
// The console messages of the start-up check, as Shift-JIS bytes. This header is also compiled
// under the Shift-JIS character set, so it includes only
// what includes nothing.
#include "shared/SjisText.h"

namespace device {

using StartupText = shared::SjisText;

extern const StartupText kUsesExtendedGraphics;  // first line of both refusals
extern const StartupText kNotUsableHere;         // the function is absent
extern const StartupText kSwitchDipOn;           // present but switched off

}  // namespace device
