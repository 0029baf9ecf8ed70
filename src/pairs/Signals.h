#pragma once
// How the tools meet signals. A file too large for the limit (ulimit -f) fails the write that
// makes it, with the file named, instead of killing the tool. A termination signal (TERM, INT, HUP)
// before any file is written ends the run at once, saying so; once writing has begun the run
// stops between two files, so that it can say which it wrote and which it left.

#include <string>

namespace pairs {

void installSignalHandlers(const char* toolName);
// From here on a termination signal only asks for a stop.
void startWriting();
// The termination signal asked for a stop since startWriting(), or 0.
int stopSignal();
// "stopped by signal 15 (Terminated)"
std::string stoppedText(int signal);

}  // namespace pairs
