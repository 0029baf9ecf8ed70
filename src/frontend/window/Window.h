#pragma once
// The window front-end: the machine on a real clock in an SDL2 window, the person at keyboard
// and mouse, the buzzer through the sound device. A --script is replayed first, then the person
// goes on. Exit statuses are the headless runner's; closing the window switches the machine off
// and ends the run with kExitWindowClosed.
#include "host/Headless.h"
#include "host/Options.h"

namespace host {

constexpr int kExitWindowClosed = 0;

int runWindow(const Options& options, const Program& program);
// The viewer in the window.
int runWindow(const Options& options);

}  // namespace host
