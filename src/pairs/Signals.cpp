#include "pairs/Signals.h"

#include <signal.h>
#include <unistd.h>

#include <cstring>

namespace pairs {
namespace {

const char* tool = "";
volatile sig_atomic_t writing = 0;
volatile sig_atomic_t asked = 0;

void writeText(const char* text) {
  for (std::size_t left = std::strlen(text); left > 0;) {
    ssize_t n = ::write(STDERR_FILENO, text, left);
    if (n <= 0) return;
    text += n;
    left -= static_cast<std::size_t>(n);
  }
}

void onTermination(int signal) {
  if (writing) {
    asked = signal;
    return;
  }
  writeText(tool);
  writeText(": stopped by a signal before anything was written\n");
  ::signal(signal, SIG_DFL);
  ::raise(signal);
}

}  // namespace

void installSignalHandlers(const char* toolName) {
  tool = toolName;
  ::signal(SIGXFSZ, SIG_IGN);
  struct sigaction action {};
  action.sa_handler = onTermination;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  for (int signal : {SIGTERM, SIGINT, SIGHUP}) ::sigaction(signal, &action, nullptr);
}

void startWriting() {
  writing = 1;
}

int stopSignal() {
  return asked;
}

std::string stoppedText(int signal) {
  return "stopped by signal " + std::to_string(signal) + " (" + strsignal(signal) + ")";
}

}  // namespace pairs
