#include "frontend/common/Run.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "frontend/common/Player.h"
#include "pc98/DosProcess.h"
#include "pc98/Host.h"
#include "pc98/Machine.h"

namespace frontend {

namespace {

bool readAll(int fd, std::string& text) {
  char buffer[65536];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n == 0) return true;
    if (n < 0 && errno != EINTR) return false;
    if (n > 0) text.append(buffer, static_cast<size_t>(n));
  }
}

// Standard input closed, a folder, a read that fails half way: no script rather than a short one.
bool readScriptText(bool fromStdin, const std::string& path, std::string& text, std::string& reason) {
  const int fd = fromStdin ? STDIN_FILENO : ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  const bool complete = fd >= 0 && readAll(fd, text);
  if (!complete) reason = std::strerror(errno);
  if (!fromStdin && fd >= 0) ::close(fd);
  return complete;
}

}  // namespace

bool loadScript(const std::optional<std::string>& source, Script& script, std::string& error) {
  if (!source) return true;
  const bool fromStdin = *source == "-";
  const std::string shown = fromStdin ? std::string("standard input") : *source;
  std::string text;
  std::string reason;
  if (!readScriptText(fromStdin, *source, text, reason)) {
    error = "cannot read the script " + (fromStdin ? "from " + shown : shown) + ": " + reason;
    return false;
  }
  try {
    script = parseScript(text);
  } catch (const ScriptError& e) {
    error = shown + ": " + e.what();
    return false;
  }
  return true;
}

int runProgram(pc98::Machine& machine, const ProgramEntry& entry) {
  try {
    entry(machine);
    machine.process().markEnded();
    return 0;
  } catch (const pc98::Halt& halt) {
    return halt.status;
  }
}

}  // namespace frontend
