#pragma once
// The window front-end: the machine on a real clock in an SDL2 window, the person at keyboard
// and mouse, the buzzer through the sound device. A --script is replayed first, then the person
// goes on. Exit statuses are those of Run.h; closing the window switches the machine off
// and ends the run with kExitWindowClosed.
#include "frontend/common/Options.h"
#include "frontend/common/Run.h"

namespace frontend {

constexpr int kExitWindowClosed = 0;

int runWindow(const Options& options, const ProgramEntry& entry);
// The viewer in the window.
int runWindow(const Options& options);

}  // namespace frontend
